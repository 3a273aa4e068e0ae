/*
 * Turns a heating load and the network temperatures into mixing-pump flows and heads;
 * temperatureRefusal screens out the inputs that mixingPump divides by.
 */
#include "equipment/nas_calc.h"

#include "data/globals.h"
#include "platform/text/numtext.h"

namespace nas {

QString temperatureRefusal(double t1, double t2)
{
    if (t1 > t2 && t1 >= 95 && t2 < 95)
        return {};
    return QStringLiteral("Температура воды в подающем трубопроводе должна быть не ниже 95 °C "
                          "и выше температуры в обратном, в обратном трубопроводе - ниже 95 °C");
}

MixingPump mixingPump(double q, double t1, double t2, double headLoss)
{
    MixingPump p;
    // Q = 1, t1 = 150 and t2 = 70 give G = 1000 / 80 = 12.5 t/h.
    p.networkFlow = q * 1000 / (t1 - t2);
    p.u = mixingCoefficient(t1, t2);
    p.bypassFlow = kv::roundExt1(1.1 * p.networkFlow * p.u);
    p.supplyFlow = kv::roundExt1(1.1 * p.networkFlow * (p.u + 1));
    p.designHead = headLoss + 2.5;
    p.headLow = headLoss + 2;
    p.headHigh = headLoss + 3;
    return p;
}

} // namespace nas
