/*
 * Builds the shared FileType objects and declares the image types among them as drop kinds, by
 * name and extensions. The folder type has no extensions and is left out of that.
 */
#include "app/FileTypes.h"

#include "platform/gui/DropKinds.h"

namespace FileTypes {

namespace {
std::unique_ptr<FileType> Make(const char* name, const char* extensions, const char* macType,
                               const char* macCreator) {
  auto type = std::make_unique<FileType>();
  type->Name = QString::fromLatin1(name);
  type->Extensions = QString::fromLatin1(extensions);
  type->MacType = QString::fromLatin1(macType);
  type->MacCreator = QString::fromLatin1(macCreator);
  return type;
}
}  // namespace

// A second call assigns over the pointers, which destroys the earlier objects: a raw pointer kept
// from before it then dangles.
void _Initialize() {
  pImageJpeg = Make("image/jpeg", ".JPG;.jpg;.jfif;.jpe;.jpeg", "JPEG", "");
  pImageTiff = Make("image/tiff", ".jfx;.tif;.tiff;.TIF", "TIFF", "");
  pSpecialFolder = Make("special/folder", "", "fold", "MACS");
  pImagePng = Make("image/png", ".png;.PNG", "PNGf", "");
  pImagePsd = Make("image/psd", ".psd;.PSD", "8BPS", "");
  // Windows that accept these types by name take drags of their files (folders are "fold").
  for (const FileType* type : {pImageJpeg.get(), pImageTiff.get(), pImagePng.get(), pImagePsd.get()})
    dropkinds::DeclareFileType(type->Name, type->Extensions);
}

// Leaves each pointer null, so calling it twice does no harm. The drop kinds stay declared.
void _Release() {
  pImageJpeg.reset();
  pImageTiff.reset();
  pSpecialFolder.reset();
  pImagePng.reset();
  pImagePsd.reset();
}

}  // namespace FileTypes
