#pragma once
// The About window: the version over the backdrop picture, the maker's web page and contact
// address as two lines that open them, the rights notice and a dedication. The first mouse press
// or key press closes it; Command-Q there also closes the preferences window and quits.
#include "platform/gui/Boxes.h"
#include "platform/gui/TextControls.h"
#include "platform/gui/Window.h"

#include <QString>

class AboutPelbrixClass : public Window {
public:
  GroupBox* GroupBox1 = nullptr;
  Label* StaticText8 = nullptr;  // "Home Page:"
  Label* StaticText3 = nullptr;  // the web page line
  Label* StaticText9 = nullptr;  // "Email:"
  Label* StaticText4 = nullptr;  // the contact line
  Label* StaticText2 = nullptr;  // rights notice
  Label* AppVersion = nullptr;
  ::Separator* Separator1 = nullptr;
  Label* StaticText1 = nullptr;  // dedication
  Label* Label1 = nullptr;       // hidden and disabled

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
