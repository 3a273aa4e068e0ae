#pragma once
// Drawn pictures of the heating-device and elevator tools: the five installation
// methods of a device (a neutral sketch of a device against its wall, captioned
// with the method's coefficient) and the scheme of an elevator unit with its symbols.
#include <QImage>
#include <QString>

namespace devpics {

QImage installationPicture(int method, const QString& coefficient, int width, int height);
QImage elevatorScheme(int width, int height);

} // namespace devpics
