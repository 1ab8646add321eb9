// Base of every control: a real child window with a stable control ID whose window text is
// the control's caption or text. Geometry is kept in layout pixels relative to the parent
// (after scaling); the window is placed from it.
#pragma once

#include <string>
#include <windows.h>

#include "ui/font.h"

namespace ui {

class TWinControl;

struct Bounds {
  int left = 0, top = 0, width = 0, height = 0;
};

enum class TAlign { alNone, alClient };

class TControl {
 public:
  virtual ~TControl();
  TControl(const TControl&) = delete;
  TControl& operator=(const TControl&) = delete;

  HWND Handle() const { return handle_; }
  int Id() const { return id_; }
  TWinControl* Parent() const { return parent_; }

  const Bounds& BoundsRect() const { return bounds_; }
  int Left() const { return bounds_.left; }
  int Top() const { return bounds_.top; }
  int Width() const { return bounds_.width; }
  int Height() const { return bounds_.height; }
  void SetBounds(int left, int top, int width, int height);
  TAlign Align() const { return align_; }
  void SetAlign(TAlign align);

  bool Visible() const;
  void SetVisible(bool visible);
  bool Enabled() const;
  void SetEnabled(bool enabled);

  // The window text: a caption for labels and buttons, the text of an edit.
  std::string Text() const;
  virtual void SetText(const std::string& text);

  const TFont& Font() const { return font_; }
  void SetFont(const TFont& font);
  HFONT FontHandle() { return font_handle_.Get(font_); }

  // Multiplies every edge and the font height by m/d, rounding to nearest.
  virtual void ScaleBy(int m, int d);

  // Transparent controls are drawn by compositing: whatever lies under them is painted
  // first into the same off-screen bitmap (see TWinControl::PaintUnder).
  virtual bool Transparent() const { return false; }
  // Paints the control's own look with its top-left corner at (x, y) of dc.
  virtual void PaintTo(HDC dc, int x, int y);

  // Called by the one window procedure for controls of our own window classes.
  virtual LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp);
  // Notifications the parent receives about this child (WM_COMMAND, WM_CTLCOLOR*, WM_DRAWITEM).
  virtual bool Reflect(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result);

  void Invalidate();
  void Repaint();
  // Moves the window to where its bounds and the parent's scroll position put it.
  void UpdatePosition();

 protected:
  TControl(TWinControl* parent, int id);
  // own_class: a class of ours, served by the one window procedure.
  void CreateHandle(const char* window_class, DWORD style, DWORD ex_style, const std::string& text,
                    bool own_class);
  virtual void BoundsChanged() {}
  virtual void FontChanged();
  // WM_PAINT of our own window classes, which paint whole (no background erase) from an
  // off-screen bitmap: by default the control's PaintTo.
  virtual void OnPaint();

  HWND handle_ = nullptr;
  TFont font_;

 private:
  friend LRESULT CALLBACK ControlWindowProc(HWND, UINT, WPARAM, LPARAM);

  TWinControl* parent_;
  int id_;
  Bounds bounds_;
  TAlign align_ = TAlign::alNone;
  ::ui::FontHandle font_handle_;
};

// The control object behind a window of ours, or nullptr.
TControl* FromHandle(HWND hwnd);

// Rounds m*x/d to the nearest whole number, halves away from zero.
int ScaleValue(int x, int m, int d);

}  // namespace ui
