#pragma once
// The about box, also the splash screen: a new one each time it is shown; it
// closes and releases itself at the first tick of its timer.
#include "platform/ui/ui.h"

class TAboutBox : public kv::Form {
public:
    TAboutBox();
    kv::Image* Image1;
    kv::Timer* Timer1;

    // Borderless, always on top, shown and painted at once.
    void MakeSplash();
    void Timer1Timer();

    // Shows a new box; the box owns and releases itself.
    static TAboutBox* showSplash();
    // The box shown now, if any (for tests).
    static TAboutBox* current();
};
