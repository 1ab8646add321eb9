// A control that holds other controls: keeps them in drawing order (from the back),
// scales them with itself, paints its background and answers for its children's
// notifications.
#pragma once

#include <vector>

#include "sys/scoped_handle.h"
#include "ui/control.h"

namespace ui {

class TSpeedButton;

class TWinControl : public TControl {
 public:
  ~TWinControl() override;

  const std::vector<TControl*>& Controls() const { return children_; }
  TColor Color() const { return color_; }
  void SetColor(TColor color);

  void ScaleBy(int m, int d) override;
  LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;

  // Where the children's layout origin lies in the client area (scrolling moves it).
  virtual POINT ScrollOffset() const { return {0, 0}; }
  // Later children are drawn over earlier ones when true (the form); otherwise the first
  // child is on top, which keeps the tab order equal to the creation order.
  virtual bool LaterChildrenOnTop() const { return false; }
  // Paints into dc what lies under child: this control's background and the visible
  // siblings before it. (x, y): the child's top-left corner in dc.
  void PaintUnder(const TControl* child, HDC dc, int x, int y);
  // Clicks the enabled, visible speed button whose "&" letter is ch, anywhere below.
  bool DialogChar(char ch);
  HBRUSH BackgroundBrush();

  void AddChild(TControl* child);
  void RemoveChild(TControl* child);
  void ClientSize(int& width, int& height) const;

 protected:
  TWinControl(TWinControl* parent, int id);
  virtual void PaintBackground(HDC dc, int x, int y, int width, int height);
  void OnPaint() override;
  void BoundsChanged() override;
  // The child's window rectangle in this control's client coordinates.
  RECT ChildRect(const TControl* child) const;

 private:
  std::vector<TControl*> children_;
  TColor color_ = clBtnFace;
  sys::ScopedGdiObject brush_;  // made when first asked for
};

}  // namespace ui
