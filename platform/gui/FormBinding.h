#pragma once
// Each window declares its controls and handlers once, in a list file beside it
// ("ui/main/MainWinControls.def"), in the order the form builds them:
//
//   CONTROL(PushButton, ResizeButton)     // a member `PushButton* ResizeButton`
//   ON(ResizeButton, Action)              // ResizeButton->Action runs ResizeButton_Action(...)
//
// The class body expands the list into its members, and CreateControls into their binding:
//
//   class MainWinClass : public Window {
//   #define PELBRIX_CONTROLS "ui/main/MainWinControls.def"
//   #include "platform/gui/FormMembers.inc"
//     ...
//   void MainWinClass::CreateControls() {
//     FormBuilder::Build(*this, MainWinForm());
//   #define PELBRIX_CONTROLS "ui/main/MainWinControls.def"
//   #include "platform/gui/FormBind.inc"
//
// Binding checks, in every build, that each declared member names a built control of its kind, in
// the order of building, and that every built control is declared; a mismatch raises FormError
// naming the row. Handlers take the event's own arguments; ON also binds plain members that have
// events (a Timer).
//
// A window may also declare its handler methods from the same list: in the class body
//
//   #define PELBRIX_CONTROLS "ui/prefs/PrefWinControls.def"
//   #include "platform/gui/FormHandlers.inc"
//
// declares `void ResizerMenu_Change();`, `bool WMColorMuster_MouseDown(int x, int y);` ... for its
// ON lines, each with the signature of its event.
#include "platform/gui/FormBuilder.h"
#include "platform/gui/Window.h"

#include <functional>
#include <string>
#include <typeinfo>

class Graphics;

class FormBinding {
public:
  explicit FormBinding(Window& window) : window_(window) {}

  template <class T>
  void Member(T*& member, const char* name) {
    RectControl* control = Next(name);
    member = dynamic_cast<T*>(control);
    if (!member) throw FormError("form row '" + std::string(name) + "' is not the kind its declaration says");
  }

  // Every built control has been declared.
  void FinishMembers();

  template <class Signature, class F>
  static void Handler(std::function<Signature>& event, const char* name, F&& handler) {
    if (event) throw FormError(std::string("the handler ") + name + " is bound twice");
    event = std::forward<F>(handler);
  }

  template <class T>
  static T* Target(T* control) {
    return control;
  }
  template <class T>
  static T* Target(T& member) {
    return &member;
  }

private:
  RectControl* Next(const char* name);
  Window& window_;
  size_t next_ = 0;
};

#define PELBRIX_FORM_SKIP(...)
#define PELBRIX_FORM_MEMBER(Kind, Name) ::Kind* Name = nullptr;
#define PELBRIX_FORM_BIND_MEMBER(Kind, Name) pelbrixBinding.Member(Name, #Name);
#define PELBRIX_FORM_BIND_HANDLER(Control, Event)                                   \
  FormBinding::Handler(FormBinding::Target(Control)->Event, #Control "_" #Event,    \
                       [this](auto&&... args) {                                      \
                         return Control##_##Event(std::forward<decltype(args)>(args)...); \
                       });

// The handler declaration for each event, by the event's signature.
#define PELBRIX_FORM_DECLARE_HANDLER(Control, Event) PELBRIX_FORM_HANDLER_##Event(Control##_##Event)
#define PELBRIX_FORM_HANDLER_Action(Name) void Name();
#define PELBRIX_FORM_HANDLER_Change(Name) void Name();
#define PELBRIX_FORM_HANDLER_Open(Name) void Name();
#define PELBRIX_FORM_HANDLER_Close(Name) void Name();
#define PELBRIX_FORM_HANDLER_ValueChanged(Name) void Name();
#define PELBRIX_FORM_HANDLER_TextChange(Name) void Name();
#define PELBRIX_FORM_HANDLER_SelChange(Name) void Name();
#define PELBRIX_FORM_HANDLER_GotFocus(Name) void Name();
#define PELBRIX_FORM_HANDLER_LostFocus(Name) void Name();
#define PELBRIX_FORM_HANDLER_MouseEnter(Name) void Name();
#define PELBRIX_FORM_HANDLER_MouseExit(Name) void Name();
#define PELBRIX_FORM_HANDLER_MouseDown(Name) bool Name(int x, int y);
#define PELBRIX_FORM_HANDLER_MouseUp(Name) void Name(int x, int y);
#define PELBRIX_FORM_HANDLER_KeyDown(Name) bool Name(const QString& key);
#define PELBRIX_FORM_HANDLER_DropObject(Name) void Name(const QStringList& paths);
#define PELBRIX_FORM_HANDLER_CellClick(Name) bool Name(int row, int column, int x, int y);
#define PELBRIX_FORM_HANDLER_CellBackgroundPaint(Name) bool Name(Graphics& g, int row, int column);
#define PELBRIX_FORM_HANDLER_DoubleClick(Name) void Name();
