#pragma once
// The About window: the version over the backdrop picture, the maker's web page and contact
// address as two lines that open them, the rights notice and a dedication. The first mouse press
// or key press closes it; Command-Q there also closes the preferences window and quits.
#include "platform/gui/FormBinding.h"

#include <QString>

class AboutPelbrixClass : public Window {
public:
#define PELBRIX_CONTROLS "ui/main/AboutPelbrixControls.def"
#include "platform/gui/FormMembers.inc"

  bool StaticText3_MouseDown(int x, int y);
  bool StaticText4_MouseDown(int x, int y);
  void AppVersion_Open();

  bool Event_MouseDown(int x, int y) override;
  void Event_Open() override;
  bool Event_KeyDown(const QString& key) override;

  // Where the two lines lead.
  static const QString kHomePageURL;
  static const QString kContactURL;

protected:
  void Layout() override;
  void CreateControls() override;

private:
  // The plain text of a stored link text: the characters in reverse order, each moved back by
  // three code points. An empty text stays empty.
  static QString NeshoonBede(const QString& stored);
};

// The open About window, or a new one, built and shown.
AboutPelbrixClass& AboutPelbrix();
