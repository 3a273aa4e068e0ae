#pragma once
// Heat given off by the parts of a heating system: bare and insulated pipes,
// registers of smooth pipes and heating devices. kcal/h throughout; temperatures °C.
// Every function that cannot give a finite result throws ProgramError with the reason.
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace opr {

// The nominal diameters of the pipe rows and of the register rows, as listed.
const QStringList& pipeDiameters();     // "10" … "200", 13 items
const QStringList& registerDiameters(); // "25" … "200", 10 items
const QStringList& pipePositions();     // "вертикальное", "горизонтальное"
const QStringList& deviceKinds();       // "чугунные" … "регистры", 7 items
const QStringList& deviceConnections(); // "Сверху-вниз", "Снизу-вниз", "Снизу-вверх"

// Mean water temperature above the air, to 0.1.
double meanTemperatureDifference(double t1, double t2, double tin);
// The bare-pipe factor of the temperature difference (120/13 · Δt − 160.3846).
double bareFactor(double dt);

// One metre of bare pipe, to 0.1: position 0 vertical, 1 horizontal; diameter the
// position in pipeDiameters() counted from 1, 0 for none (gives 0).
double barePipeOutput(double dt, int position, int diameter);

// The column of the insulated-pipe table for a diameter position (1 … 13), e.g. "D20".
QString insulatedColumn(int diameter);

// One row of the insulated-pipe table: temperature difference and the output of
// one metre for the diameter in question.
struct InsulatedPoint {
    double t;
    double w;
};
// One metre of insulated pipe, interpolated between the rows around dt (rows in
// ascending t). A dt equal to a row's t gives that row; a dt below the first row
// or above the last has no neighbours to interpolate between and is refused.
double insulatedPipeOutput(const std::vector<InsulatedPoint>& rows, double dt);

// One run of register pipe per metre, to 0.1: runs > 1 takes the several-runs
// factors; diameter the position in registerDiameters() from 1, 0 for none (gives 0).
double registerOutput(double dt, double runs, int diameter);

// What the kind and connection of a device row give.
struct DeviceKindParameters {
    QString rkpKind;       // kind name in the flow-correction table; empty for registers
    QString rkpConnection; // connection name there; "Любая" for convectors
    double a = 0;          // correction of the mean temperature, °C (used as 3a)
    double e = 0;          // exponent of the temperature ratio
    bool radiator = false; // the connection decides e and the table row
    bool registers = false;
};
// kind: position in deviceKinds() (−1 none), connection: position in deviceConnections() (−1 none).
DeviceKindParameters deviceKindParameters(int kind, int connection);

// The flow correction of one table row: exponent P and coefficient C.
struct FlowCorrection {
    double p = 0;
    double c = 1;
};
// Looks up the correction for a kind name, connection name and flow (kg/h);
// throws ProgramError when the table has no band of that kind and connection.
using FlowCorrectionLookup = std::function<FlowCorrection(const QString& kind, const QString& connection, double flow)>;

struct DeviceInput {
    double t1 = 95, t2 = 70, tin = 18;
    int kind = -1;       // position in deviceKinds()
    int connection = -1; // position in deviceConnections()
    double power = 0;    // nominal heat flow of one device, W
    double count = 1;
    double installCoef = 1;
    // With pipesCalculated, the share of the load the pipes leave replaces 2/3.
    bool pipesCalculated = false;
    double load = 0;     // heating load, kcal/h
    double pipeHeat = 0; // pipes' output, kcal/h
};

struct DeviceResult {
    double flow = 0; // water flow through one device, kg/h, before the zero-flow guard
    double e = 0, p = 0, c = 0, x = 1;
    double output = 0; // the row's output (all its devices), not rounded
};

// One device row. A row without power gives 0 and reads no table. The flow that picks
// the flow correction is that of a one-pipe riser of seven such devices over the
// devices' part of its drop: 7 · Q0 / ((t1 − t2 − 3) · share), the share 2/3 until the
// pipes were calculated. Refused with a message: power without a kind, a radiator
// without connection, t1 − t2 ≤ 3, a mean temperature not above the air, a load not
// above the pipes' output.
DeviceResult deviceOutput(const DeviceInput& in, const FlowCorrectionLookup& lookup);

} // namespace opr
