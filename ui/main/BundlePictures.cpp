/*
 * Finds the resource folder and hands out pictures from it, each getter keeping one static
 * BundlePicture. Get asks ApplicationResourceFolder where to read, and a folder that was set wins
 * over one found from the executable's place. The setter and the caches share a generation
 * counter, which is how a change of folder reaches every picture.
 */
#include "ui/main/BundlePictures.h"

#include "platform/formats/ImageReader.h"

#include <QCoreApplication>

namespace {

FolderItem& ResourceFolderOverride() {
  static FolderItem folder;
  return folder;
}

// Counts the changes of the resource folder: a picture read from an earlier folder is dropped.
int& ResourceFolderGeneration() {
  static int generation = 0;
  return generation;
}

}  // namespace

PicturePtr BundlePicture::Get() {
  // A picture read at generation 0 is dropped here once the setter has raised the count to 1. The
  // comma keeps both assignments under the if.
  if (generation_ != ResourceFolderGeneration()) cache_ = nullptr, generation_ = ResourceFolderGeneration();
  if (cache_) return cache_;
  const FolderItem folder = ApplicationResourceFolder();
  if (folder.IsNil()) return nullptr;
  const FolderItem file = folder.Child(fileName_);
  if (file.IsNil()) return nullptr;
  cache_ = OpenAsPicture(file.AbsolutePath());
  return cache_;
}

PicturePtr PelbrixInfoBG() {
  static BundlePicture picture(QStringLiteral("PelbrixInfoBG.jpg"));
  return picture.Get();
}

PicturePtr CropMusterIMG() {
  static BundlePicture picture(QStringLiteral("CropMusterIMG.jpg"));
  return picture.Get();
}

PicturePtr WMNoImageLoaded() {
  static BundlePicture picture(QStringLiteral("WMNoImageLoaded.jpg"));
  return picture.Get();
}

FolderItem ApplicationResourceFolder() {
  if (!ResourceFolderOverride().IsNil()) return ResourceFolderOverride();
  return FindResourceFolder(QCoreApplication::applicationDirPath());
}

void SetApplicationResourceFolder(const FolderItem& folder) {
  ResourceFolderOverride() = folder;
  // Raised even when the same folder is set again, which forces a fresh read.
  ++ResourceFolderGeneration();
}

FolderItem FindResourceFolder(const QString& executableFolder) {
  const FolderItem beside = GetFolderItem(executableFolder);
  if (beside.IsNil()) return FolderItem();
  for (const FolderItem& candidate :
       {beside.Child(QStringLiteral("resources")),
        GetFolderItem(executableFolder + QStringLiteral("/../share/pelbrix"))}) {
    if (!candidate.IsNil() && candidate.Directory()) return candidate;
  }
  return FolderItem();
}
