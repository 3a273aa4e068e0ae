/*
 * Reads one picture column of one catalog row, selected by its number through a bound query, and
 * writes it as a BMP file.
 */
#include "hotwater_measures/catalog_picture.h"

#include "data/dm.h"
#include "platform/db/db.h"
#include "platform/ui/controls.h"

#include <QImage>

namespace hwm {

void saveCatalogPicture(const QString& file, const QString& field, int nom, const QString& path)
{
    kv::Query q(DM->database());
    q.addSql(QStringLiteral("select %1").arg(field));
    q.addSql(QStringLiteral("FROM \":ZBQ:%1\"").arg(file));
    q.addSql(QStringLiteral("where (nom = :nom)"));
    q.bind(QStringLiteral("nom"), nom);
    q.open();
    q.first();
    // eof right after first means no row has that number; that case, like an empty column, writes
    // an empty image.
    const QByteArray bytes = q.eof() ? QByteArray() : q.value(field).toByteArray();
    kv::savePictureAsBmp(bytes.isEmpty() ? QImage() : QImage::fromData(bytes), path);
}

} // namespace hwm
