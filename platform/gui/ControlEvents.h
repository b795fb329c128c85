#pragma once
// Watches a control's widget for the framework's common events (pointer in and out, focus, mouse
// press and release, keys, file drops) and delivers them to the control's handlers.
#include <QObject>

class RectControl;

class ControlEventFilter : public QObject {
public:
  ControlEventFilter(RectControl& control, QObject* parent) : QObject(parent), control_(control) {}

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  RectControl& control_;
};

// The local files and folders of a drag, in order.
class QMimeData;
QStringList DroppedPaths(const QMimeData* data);
