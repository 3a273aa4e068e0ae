#pragma once
// The audited-year input window as the hot-water window sees it, for the tests of
// the hot-water window and its documents.
#include "hotwater/gvs.h"

#include <QMap>
#include <QString>

namespace kvtest {

// Closed scheme at 55 °C, design load 0,25 Gcal/h, maximum hourly norm 5000 kg/h.
// Over the heating period the metered heat/water are Jan 50/800, Feb 45/750,
// Mar 48/800, Apr 40/700, May 20/350, Sep 0/0, Oct 25/420, Nov 42/760, Dec 49/820;
// over the whole year every month is 40/700. `schemeSets` counts the scheme the
// hot-water window hands back.
struct HwsInputWindow {
    QMap<int, QString> edits;
    bool wholeYear = false;
    int scheme = 1;
    int schemeSets = 0;

    explicit HwsInputWindow(bool wholeYearMode = false) : wholeYear(wholeYearMode)
    {
        edits[63] = "0,25";
        edits[88] = "5000";
        edits[85] = "55";
        if (wholeYear) {
            for (int i = 0; i < 12; ++i) {
                edits[29 + i] = "40";
                edits[41 + i] = "700";
            }
            return;
        }
        const char* heat[9] = {"50", "45", "48", "40", "20", "0", "25", "42", "49"};
        const char* water[9] = {"800", "750", "800", "700", "350", "0", "420", "760", "820"};
        for (int i = 0; i < 9; ++i) {
            edits[66 + i] = heat[i];
            edits[75 + i] = water[i];
        }
    }
    HwsInputLink link()
    {
        return {[this](int n) { return edits.value(n); }, [this] { return wholeYear; }, [this] { return scheme; },
                [this](int s) {
                    scheme = s;
                    ++schemeSets;
                }};
    }
};

} // namespace kvtest
