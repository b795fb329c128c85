#pragma once
// What the program keeps in the user's preferences folder, made when it is missing: the status
// file (preset row 0, no window position) and the preset folder with the Default Set. A preset
// folder that holds no preset gets the Default Set again, and an item of the folder's name that
// is not a folder is moved aside (renamed, never deleted) to make room for the folder. Each file
// that cannot be written is reported in a message naming it; nothing throws.
void CreateFirstRunFiles();
