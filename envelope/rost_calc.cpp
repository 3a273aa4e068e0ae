/*
 * Maps the frame-kind sets of a light opening to the frame-kind texts they offer, and maps those
 * texts to a code and a catalog column through one shared table. It also sums the envelope areas,
 * picks the normative consumption by floor count and converts it to a characteristic. frameKinds
 * returns only the nine constants, and kFrameKinds holds all nine, so any text it returns finds
 * its code in frameKindCode.
 */
#include "envelope/rost_calc.h"

#include "platform/text/numtext.h"

#include <cmath>

namespace rost {

namespace {

const QString kWood = QStringLiteral("деревянные");
const QString kSteel = QStringLiteral("стальные");
const QString kNone = QStringLiteral("без переплета");
const QString kWoodK = QStringLiteral("деревянные с К-стеклом");
const QString kSteelK = QStringLiteral("стальные с К-стеклом");
const QString kWoodI = QStringLiteral("деревянные с И-стеклом");
const QString kSteelI = QStringLiteral("стальные с И-стеклом");
const QString kWoodArgon = QStringLiteral("деревянные с К-стеклом заполненные аргоном");
const QString kSteelArgon = QStringLiteral("стальные с К-стеклом заполненные аргоном");

// One table row: text points at one of the constants above, so both lookups compare against the
// same strings that frameKinds returns.
struct FrameKind {
    const QString* text;
    int code;
    const char* field;
};

// Codes 1…9 appear once each, so the first match either lookup finds is the only one.
const FrameKind kFrameKinds[] = {
    {&kWood, 1, "tdp"},      {&kSteel, 2, "tap"},      {&kNone, 3, "Tbp"},
    {&kWoodK, 4, "Ttd"},     {&kSteelK, 5, "Tta"},     {&kWoodI, 6, "Tmd"},
    {&kSteelI, 7, "Tma"},    {&kWoodArgon, 8, "Ttdd"}, {&kSteelArgon, 9, "Ttda"},
};

} // namespace

// Each case builds a new QStringList of the constants by value, so a caller may edit the list
// without touching the table.
QStringList frameKinds(int pod)
{
    switch (pod) {
    case 1: return {kWood, kSteel};
    case 2: return {kWood, kWoodK};
    case 3: return {kWood, kSteel, kWoodK};
    case 4: return {kSteel};
    case 5: return {kNone};
    case 6: return {kWood, kSteel, kWoodK, kSteelK, kWoodI, kSteelI};
    case 7: return {kWood, kSteel, kWoodK, kSteelK, kWoodArgon, kSteelArgon, kWoodI, kSteelI};
    case 8: return {kWood, kWoodK, kWoodArgon, kWoodI};
    case 9: return {kWood};
    default: return {};
    }
}

std::optional<int> frameKindCode(const QString& frameKind)
{
    for (const FrameKind& k : kFrameKinds)
        if (*k.text == frameKind)
            return k.code;
    return std::nullopt;
}

QString frameKindField(int code)
{
    for (const FrameKind& k : kFrameKinds)
        if (k.code == code)
            return QString::fromLatin1(k.field);
    return {};
}

double totalArea(const Areas& areas)
{
    // Summed in long double and narrowed to double only once at the end, so the six areas lose
    // less to rounding.
    long double sum = 0;
    for (double a : areas)
        sum += a;
    return static_cast<double>(sum);
}

double normativeConsumption(const FloorNorms& e, double floors)
{
    // This is tested before the exact match, so any count of 12 or more, fractional ones included,
    // takes e[11]. For example, 12.5 floors gives e[11] while 5.5 floors gives 0.
    if (floors >= 12)
        return e[11];
    // Exact comparison: only the whole counts 1…11 match, so 3 floors gives e[2].
    for (int n = 1; n <= 11; ++n)
        if (floors == n)
            return e[static_cast<std::size_t>(n - 1)];
    return 0;
}

double normativeCharacteristic(double consumption)
{
    // The division is done in long double. For example, a consumption of 100 gives 100 / 4.187 =
    // 23.883, and 23.883 / 24 = 0.99514, which rounds to 1.00.
    const long double perHour = static_cast<long double>(consumption) / 4.187L / 24;
    return kv::roundExt2(static_cast<double>(perHour));
}

} // namespace rost
