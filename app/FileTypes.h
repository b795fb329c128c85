#pragma once
// The file types the program knows: the four image kinds it reads and folders. Created once at
// start-up, before the application object; elsewhere the types are named by text (drop kinds,
// dialog filters).
#include <QString>
#include <memory>

struct FileType {
  QString Name;        // "image/jpeg"
  QString Extensions;  // name endings separated by ";"
  QString MacType;     // four-character code; "" for none
  QString MacCreator;
};

namespace FileTypes {

inline std::unique_ptr<FileType> pImageJpeg;
inline std::unique_ptr<FileType> pImageTiff;
inline std::unique_ptr<FileType> pSpecialFolder;
inline std::unique_ptr<FileType> pImagePng;
inline std::unique_ptr<FileType> pImagePsd;

// Creates the five types (again, when called a second time).
void _Initialize();
// Releases them at exit.
void _Release();

}  // namespace FileTypes
