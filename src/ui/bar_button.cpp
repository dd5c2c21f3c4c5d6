/*
 * Builds a button from a centred label and a rounded bar sized to fit it, then hands the bar to
 * fw_buttonTouch. That function decides which touches count and disables the bar on a release; the
 * handler here only sets colours and calls the owner's routine.
 */
#include "ui/bar_button.h"

#include "base/layout_units.h"
#include "runtime/display/display.h"
#include "runtime/runtime.h"
#include "ui/buttons.h"

namespace tessaly {

float BarButton::height() const { return bar->height; }
float BarButton::bottom() const { return bar->y + bar->height; }

// Keeps the distance between the two, so the label stays where it was inside the bar.
void BarButton::moveTo(float top) const {
  const float gap = label->y - bar->y;
  bar->y = top;
  label->y = top + gap;
}

void BarButton::reset() const {
  bar->enabled = true;
  bar->fill = rt::Paint::solid(layoutUnits.color2a);
}

BarButton newBarButton(const BarButtonParams& params) {
  auto& display = rt::app().display();
  const double size = params.fontSize > 0 ? params.fontSize : layoutUnits.mainFontSize;
  const double width = params.width > 0 ? params.width : 0.9 * layoutUnits.W;
  auto label = display.newText(
      params.group, params.label, f(layoutUnits.MW), 0,
      {layoutUnits.fonts[static_cast<std::size_t>(params.font)], f(size), f(width * 0.96), rt::TextAlign::Center});
  label->anchorX = 0.5f;
  label->fill = rt::Paint::solid(1, 1, 1);
  const float textHeight = label->boxSize().y;
  const float padding = f(0.3 * size);
  // A label 30 high at font size 20 has a padding of 6 above and below, so its bar is 42 high.
  const float barHeight = textHeight + 2 * padding;
  auto bar =
      display.newRoundedRect(params.group, f(layoutUnits.MW), f(params.top), f(width), barHeight, barHeight * 0.3f);
  bar->anchorX = 0.5f;
  bar->name = params.name.empty() ? params.label : params.name;
  bar->fill = rt::Paint::solid(layoutUnits.color2a);
  bar->strokeColor = layoutUnits.strokeColor1a;
  bar->strokeWidth = f(0.004 * layoutUnits.W);
  label->y = f(params.top) + padding;
  // The label had to be made first to measure its height, so the bar would otherwise cover it.
  label->toFront();

  // A plain pointer, because the bar itself stores this handler: a shared_ptr in it would keep the
  // bar alive for good.
  rt::Rect* self = bar.get();
  auto ignore = params.ignoreTouch;
  auto release = params.onRelease;
  fw_buttonTouch(
      bar,
      [self, ignore, release](const rt::TouchEvent& e) {
        // On a release the bar is already disabled when this runs, so an ignored one must enable
        // it again.
        if (ignore && ignore()) {
          self->enabled = true;
          self->fill = rt::Paint::solid(layoutUnits.color2a);
          return;
        }
        switch (e.phase) {
          case rt::TouchPhase::Began: self->fill = rt::Paint::solid(layoutUnits.color3a); break;
          case rt::TouchPhase::Cancelled: self->fill = rt::Paint::solid(layoutUnits.color2a); break;
          case rt::TouchPhase::Ended:
            // Coloured before the routine runs, so a reset() made inside it is not painted over.
            self->fill = rt::Paint::solid(layoutUnits.color1a);
            if (release) release();
            break;
          case rt::TouchPhase::Moved: break;
        }
      },
      bar->name);
  return {bar, label};
}

}  // namespace tessaly
