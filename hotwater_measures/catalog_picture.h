#pragma once
// The picture of the equipment a measure chose, written for its document when the
// document is made: the catalog's choice for another object, or in the catalog browsed
// as a tool, may have written another row's picture to the same file since.
#include <QString>

namespace hwm {

// The picture kept in `field` of the row numbered `nom` (its Nom) of the catalog table
// `file` ("sme.db"), saved as a BMP file at `path`; an empty file where the row or its
// picture is missing. ProgramError when the file cannot be written.
void saveCatalogPicture(const QString& file, const QString& field, int nom, const QString& path);

} // namespace hwm
