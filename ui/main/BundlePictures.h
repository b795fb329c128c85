#pragma once
// The pictures shipped with the program, read from its resource folder: the About window's
// backdrop, the crop preview's sample photo and the watermark well's placeholder.
//
// Each getter loads its picture at the first call that finds the file and returns that same
// picture object ever after; while the folder or the file cannot be had (or the file is no
// picture) it returns nullptr and keeps nothing, so the next call tries again. A change of the
// resource folder (SetApplicationResourceFolder) drops what was read from the old one. Main thread
// only.
#include "platform/files/FolderItem.h"
#include "platform/picture/Picture.h"

#include <QString>

PicturePtr PelbrixInfoBG();    // "PelbrixInfoBG.jpg", 600 x 260
PicturePtr CropMusterIMG();    // "CropMusterIMG.jpg", 320 x 320
PicturePtr WMNoImageLoaded();  // "WMNoImageLoaded.jpg", 100 x 100

// One bundle picture and its cache.
class BundlePicture {
public:
  explicit BundlePicture(QString fileName) : fileName_(std::move(fileName)) {}
  PicturePtr Get();

private:
  QString fileName_;
  PicturePtr cache_;
  int generation_ = 0;  // of the resource folder cache_ was read from
};

// The resource folder: the one set by SetApplicationResourceFolder, else the one found beside
// the executable (FindResourceFolder); nil when there is none.
FolderItem ApplicationResourceFolder();
// Makes `folder` the resource folder (for tests and embedding); a nil item goes back to looking
// beside the executable.
void SetApplicationResourceFolder(const FolderItem& folder);
// The resource folder of a program whose executable lies in `executableFolder`: "resources" beside
// it (the build tree), else "../share/pelbrix" (an installed program); nil when neither is a folder.
FolderItem FindResourceFolder(const QString& executableFolder);
