#pragma once
// One folder tree with every kind of item intake must judge:
//   R/._c.png            hidden companion file          R/link_to_file.jpg -> E/ext.png
//   R/.git/i.png         image in a hidden folder       R/link_to_sub -> R/sub
//   R/.hidden.jpg        hidden file                    R/loop -> R
//   R/2020.jpg/d.tif     folder named like an image     R/notes.txt
//   R/a.jpg, R/B.JPG     images (one upper case)        R/sub/f.psd, R/sub/deeper/g.jpeg
//   R/broken.jpg -> R/nowhere.jpg                       R/Viewer.app/e.jpg  (bundle)
//   R/c.png                                             R/x.jpe             (not an image ending)
#include "IntakeFixture.h"

namespace intaketest {

struct SampleTree {
  testsupport::TempDir temp;
  QString root;       // R
  QString elsewhere;  // E, outside R

  SampleTree() {
    root = MakeFolder(temp.qpath(), "R");
    elsewhere = MakeFolder(temp.qpath(), "E");
    MakeFile(elsewhere, "ext.png");
    for (const char* file : {"._c.png", ".git/i.png", ".hidden.jpg", "2020.jpg/d.tif", "a.jpg", "B.JPG",
                             "c.png", "notes.txt", "sub/f.psd", "sub/deeper/g.jpeg", "Viewer.app/e.jpg",
                             "x.jpe"})
      MakeFile(root, file);
    MakeLink(root, "broken.jpg", root + "/nowhere.jpg");
    MakeLink(root, "link_to_file.jpg", elsewhere + "/ext.png");
    MakeLink(root, "link_to_sub", root + "/sub");
    MakeLink(root, "loop", root);
  }
  QString Path(const QString& relative) const { return root + u'/' + relative; }
};

// The images of the tree in the order a recursive search finds them (children by name).
inline const QStringList kRecursiveDiscovery = {"i.png", "d.tif", "a.jpg", "B.JPG", "c.png",
                                                "ext.png", "g.jpeg", "f.psd"};
// The images directly inside R, in name order (the link stands for its target ext.png).
inline const QStringList kTopLevelDiscovery = {"a.jpg", "B.JPG", "c.png", "ext.png"};

inline QStringList Reversed(QStringList list) {
  std::reverse(list.begin(), list.end());
  return list;
}

}  // namespace intaketest
