/*
 * Implements the zone-method arithmetic in the order the window calls it. The inputs are validated
 * first. The outline is then split into rectangular parts, each reduced by two wall thicknesses,
 * and each part's zones come from rectangleZones. Parts are merged by joinZones, which corrects
 * the strips along each junction, and floorResistance turns the totals into a resistance. No state
 * is kept between calls.
 */
#include "envelope/grunt_calc.h"

#include <cmath>

namespace grunt {

Check validate(Scheme scheme, const Lengths& l, double h)
{
    bool lengthsOk = true;
    switch (scheme) {
    case Scheme::Rectangle:
        // Only the rectangle refuses zero sides; the other outlines are judged by comparing their
        // lengths. For an L with a = 15 and d = 15, a > d fails and BadLengths is returned.
        if (l.a == 0 || l.b == 0)
            return Check::ZeroLengths;
        break;
    case Scheme::LShape:
        lengthsOk = l.a > l.d && l.b > l.c;
        break;
    case Scheme::UShape:
        lengthsOk = l.e + l.f < l.a && l.b > l.d && l.c > l.d;
        break;
    case Scheme::TShape:
        lengthsOk = l.a > l.d;
        break;
    }
    if (!lengthsOk)
        return Check::BadLengths;
    // The height is tested only after the lengths pass, and exactly 4 m is still accepted.
    if (h > kMaxGroundHeight)
        return Check::GroundTooHigh;
    return Check::Ok;
}

Zones rectangleZones(double x, double y, double h)
{
    // Each later step overrides what an earlier one set: a part too narrow for a
    // zone has none of it, and its inner zones fall away first.
    Zones z;
    const double xh = x + 2 * h;
    const double yh = y + 2 * h;
    if (h <= 2) {
        z.z1 = 4 * (x + y + 4 * h - h * h);
        z.z2 = 4 * (x + y + 4 * h - 12);
        z.z3 = 4 * (x + y + 4 * h - 20);
        z.z4 = (xh - 12) * (yh - 12);
        if (xh < 12 || yh < 12) {
            z.z3 = (xh - 8) * (yh - 8);
            z.z4 = 0;
        }
        if (xh < 8 || yh < 8) {
            z.z2 = (xh - 4) * (yh - 4);
            z.z3 = 0;
            z.z4 = 0;
        }
        if (xh < 4 || yh < 4) {
            z.z1 = x * y + 2 * h * (x + y) + 16;
            z.z2 = 0;
            z.z3 = 0;
            z.z4 = 0;
        }
        return z;
    }
    z.z1 = 4 * (x + y) + 16;
    z.z2 = 4 * (x + y + 4 * (h - 2) - (h - 2) * (h - 2) - 4);
    z.z3 = 4 * (x + y + 4 * h - 20);
    z.z4 = (xh - 12) * (yh - 12);
    if (xh < 12 || yh < 12) {
        z.z3 = (xh - 8) * (yh - 8);
        z.z4 = 0;
    }
    if (xh < 8 || yh < 8) {
        z.z2 = x * y + 2 * (h - 2) * (x + y);
        z.z3 = 0;
        z.z4 = 0;
    }
    return z;
}

std::optional<Zones> joinZones(const Zones& p, const Zones& x, const Zones& q, double t, double s, double h, double k)
{
    // The deepest zone both parts have decides how the strips along the junction
    // are corrected; the cases are tried from zone IV outwards and the last one that
    // applies gives the result.
    int joinCase = 0;
    // For example, x.z4 > 0 but q.z4 = 0, with both zone III areas positive, gives case 3 unless a
    // later check also applies.
    if (x.z4 > 0 && q.z4 > 0)
        joinCase = 4;
    if (x.z3 > 0 && q.z3 > 0 && (x.z4 == 0 || q.z4 == 0))
        joinCase = 3;
    if (x.z2 > 0 && q.z2 > 0 && (x.z3 == 0 || q.z3 == 0))
        joinCase = 2;
    if (x.z1 > 0 && q.z1 > 0 && (x.z2 == 0 || q.z2 == 0))
        joinCase = 1;
    if (joinCase == 0)
        return std::nullopt;

    // The sum is built from p, not x. x and q only choose the case, while t, s, h and k shape the
    // correction.
    Zones r{p.z1 + q.z1, p.z2 + q.z2, p.z3 + q.z3, p.z4 + q.z4};
    if (h <= 2) {
        // For example, t = 10, s = 0.5, h = 1 gives w = 1, u = 10 − 1 − 2 = 7 and edge = 3.
        const double w = 2 - h;
        const double u = t - 2 * s - 2 * w;
        const double edge = 2 * s + 2 * w;
        switch (joinCase) {
        case 4:
            r.z1 += -4 * u - 4 * h * w + 8 * s - k;
            r.z2 += -4 * (u - 4) + 4 * edge;
            r.z3 += -4 * (u - 8) + 4 * (edge + 4);
            r.z4 += (u - 8) * (edge + 8);
            break;
        case 3:
            r.z1 += -4 * u - 4 * h * w + 8 * s - k;
            r.z2 += -4 * (u - 4) + 4 * edge;
            r.z3 += (u - 4) * (edge + 4);
            break;
        case 2:
            r.z1 += -4 * u - 4 * h * w + 8 * s - k;
            r.z2 += u * edge;
            break;
        default:
            r.z1 -= (2 * h - 2 * s) * (t - 2 * s) + k;
            break;
        }
        return r;
    }
    // The same shape of correction applies with v = 4 − h in place of w. For example, h = 3, t =
    // 10, s = 0.5 gives v = 1, g = 7 and edge = 3.
    const double v = 4 - h;
    const double g = t - 2 * s - 2 * v;
    const double edge = 2 * s + 2 * v;
    switch (joinCase) {
    case 4:
        r.z1 += -4 * (t - 2 * s) + 8 * s - k;
        r.z2 += -4 * g - 4 * (h - 2) * v + 8 * s;
        r.z3 += -4 * (g - 4) + 4 * edge;
        r.z4 += (g - 4) * (edge + 4);
        break;
    case 3:
        r.z1 += -4 * (t - 2 * s) + 8 * s - k;
        r.z2 += -4 * g - 4 * (h - 2) * v + 8 * s;
        r.z3 += g * edge;
        break;
    case 2:
        r.z1 += -4 * (t - 2 * s) + 8 * s - k;
        r.z2 -= (2 * (h - 2) - 2 * s) * (t - 2 * s);
        break;
    default:
        r.z1 -= (2 - 2 * s) * (t - 2 * s) + k;
        break;
    }
    return r;
}

namespace {

// A rectangular part given by its outer length and width.
Zones partZones(double length, double width, double h, double s)
{
    return rectangleZones(length - 2 * s, width - 2 * s, h);
}

} // namespace

Zones floorZones(Scheme scheme, const Lengths& l, double h, double s)
{
    switch (scheme) {
    case Scheme::Rectangle:
        return partZones(l.a, l.b, h, s);
    case Scheme::LShape:
    case Scheme::TShape: {
        Zones part1, part2;
        double t = 0;
        if (scheme == Scheme::LShape) {
            // This test picks which wing is cut at the junction. With a = 15, b = 45, c = 10, d =
            // 12, both c < 35 and d > 10 hold, so the parts are 3 × 10 and 45 × 12, joined along t
            // = 10.
            if (l.c < l.b - l.c && l.d > l.c) {
                part1 = partZones(l.a - l.d, l.c, h, s);
                part2 = partZones(l.b, l.d, h, s);
                t = l.c;
            } else {
                part1 = partZones(l.a, l.c, h, s);
                part2 = partZones(l.b - l.c, l.d, h, s);
                t = l.d;
            }
        } else {
            if (l.b > l.c && l.d > l.c) {
                part1 = partZones(l.a - l.d, l.c, h, s);
                part2 = partZones(l.b + l.c, l.d, h, s);
                t = l.c;
            } else {
                part1 = partZones(l.a, l.c, h, s);
                part2 = partZones(l.b, l.d, h, s);
                t = l.d;
            }
        }
        const double k = scheme == Scheme::LShape ? 8 : 0;
        // Part 1 serves as both the running total and the neighbour. When no join case applies the
        // result is all zeros, which floorResistance then rejects.
        return joinZones(part1, part1, part2, t, s, h, k).value_or(Zones{});
    }
    case Scheme::UShape: {
        double length1 = 0;
        Zones part2, part3;
        double t1 = 0, t2 = 0;
        if (l.d < l.b - l.d && l.e > l.d) {
            length1 = l.a - l.e;
            part2 = partZones(l.b, l.e, h, s);
            t1 = l.d;
        } else {
            length1 = l.a;
            part2 = partZones(l.b - l.d, l.e, h, s);
            t1 = l.e;
        }
        if (l.f < length1 - l.f && l.d > l.f) {
            part3 = partZones(l.c - l.d, l.f, h, s);
            t2 = l.f;
        } else {
            length1 -= l.f;
            part3 = partZones(l.c, l.f, h, s);
            t2 = l.d;
        }
        const Zones part1 = partZones(length1, l.d, h, s);
        Zones total;
        // Both joins take part1 as the part met. If the first join finds no case, total stays all
        // zero and the second join adds part 3 onto that.
        if (auto joined = joinZones(part1, part1, part2, t1, s, h, 8))
            total = *joined;
        if (auto joined = joinZones(total, part1, part3, t2, s, h, 8))
            total = *joined;
        return total;
    }
    }
    return {};
}

std::optional<double> floorResistance(const Zones& z)
{
    const double weighted = z.z1 / kZoneResistance[0] + z.z2 / kZoneResistance[1] + z.z3 / kZoneResistance[2]
        + z.z4 / kZoneResistance[3];
    // For the default 15 × 45 rectangle with h = s = 0, the weighted sum is 96 + 38.4 + 16 + 6 =
    // 156.4 against an area of 691, so r is about 4.42.
    if (weighted == 0)
        return std::nullopt;
    const double r = z.sum() / weighted;
    if (!std::isfinite(r))
        return std::nullopt;
    return r;
}

} // namespace grunt
