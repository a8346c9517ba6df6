#pragma once

class SlideNavigationControl;

// What the page strip tells its owner while the knob is dragged.
class SlideNavigationControlDelegate {
public:
  virtual ~SlideNavigationControlDelegate() = default;

  // The knob now stands for another page.
  virtual void navigationControlPageChanged(SlideNavigationControl *, int) {}
  // The finger lifted (also after a press beside the knob) on this page.
  virtual void navigationControlEndDragAtIndex(SlideNavigationControl *, int) {}
};
