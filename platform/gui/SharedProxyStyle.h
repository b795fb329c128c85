#pragma once
// A style that looks as the application's does but for what a proxy class changes: one for every
// widget given it, made on first use and ended with the application.
#include <QApplication>
#include <QPointer>
#include <QStyle>
#include <QStyleFactory>

template <class Proxy>
QStyle* SharedProxyStyle() {
  static QPointer<QStyle> style;
  if (!style) {
    // A proxy owns its base: it gets a copy of the application's style, never that style itself.
    style = new Proxy(QStyleFactory::create(QApplication::style()->name()));
    style->setParent(qApp);
  }
  return style;
}
