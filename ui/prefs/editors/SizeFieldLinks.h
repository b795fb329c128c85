#pragma once
// What a size field does to the other controls of its box, shared by the handlers of the ratio 4:3,
// crop and longest-side fields.
class PrefWinClass;
class PopupMenu;
class QString;
class TextField;

// Moves a common-size menu (ResMenu, CropResMenu) to the row listing the two fields' texts, or to
// its prompt row "Select ...". Setting the row runs the menu's Change handler, which writes the
// row's own texts back.
void FollowCommonSize(const PrefWinClass& window, const TextField& width, const TextField& height,
                      PopupMenu& menu);

// Whether a size field is writing its partner field just now (a 4:3 coupling, a longest-side
// mirror): the partner's handler then passes nothing back, so that a focus flag left raised on
// the partner cannot bounce a change to and fro without end.
bool WritingPartner(const PrefWinClass& window);
// Writes the text into the partner field, with WritingPartner true meanwhile.
void WritePartner(PrefWinClass& window, TextField& partner, const QString& text);
