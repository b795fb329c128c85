#pragma once
// A drag of local files into a window, as the desktop delivers it: enter, then drop.
#include <QApplication>
#include <QDropEvent>
#include <QList>
#include <QMimeData>
#include <QStringList>
#include <QUrl>
#include <QWidget>

namespace testsupport {

// Drags what `data` carries into the widget and drops it there; whether the drag was accepted.
inline bool DragAndDrop(QWidget* target, QMimeData& data) {
  QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  enter.setAccepted(false);
  QApplication::sendEvent(target, &enter);
  QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &drop);
  return enter.isAccepted();
}

// Drags these paths into the widget and drops them there; whether the drag was accepted.
inline bool DragAndDrop(QWidget* target, const QStringList& paths) {
  QMimeData data;
  QList<QUrl> urls;
  for (const QString& path : paths) urls << QUrl::fromLocalFile(path);
  data.setUrls(urls);
  return DragAndDrop(target, data);
}

// The same for paths given as bytes (names that are not UTF-8 too), as a file manager lists them:
// a URI list with every byte beyond plain ASCII percent-encoded.
inline bool DragAndDropBytes(QWidget* target, const QList<QByteArray>& paths) {
  QByteArray list;
  for (const QByteArray& path : paths) list += "file://" + path.toPercentEncoding("/") + "\r\n";
  QMimeData data;
  data.setData(QStringLiteral("text/uri-list"), list);
  return DragAndDrop(target, data);
}

}  // namespace testsupport
