/*
 * Each typed character is checked here, and a refused character is overwritten with noKey. The
 * Edit overload passes in the text outside the selection, and installNumericFilter makes that
 * overload the field's key handler.
 */
#include "platform/ui/keyfilter.h"

#include "platform/ui/controls.h"

namespace kv {

void filterNumericKey(const QString& text, QChar& key, const NumericKeys& keys)
{
    // A null key is left unchanged.
    if (key.isNull())
        return;
    if (key == QChar(u'\r')) {
        if (keys.next) {
            key = noKey;
            keys.next->setFocus();
        }
        return;
    }
    if (key == QChar(u'\b') || keys.digits.contains(key))
        return;
    // Only the text outside the selection is checked, so typing a comma over a selected comma
    // passes.
    if (key == QLatin1Char(',') && keys.comma && !text.contains(QLatin1Char(',')))
        return;
    if (key == QLatin1Char('-') && keys.minus && !text.contains(QLatin1Char('-')))
        return;
    key = noKey;
}

void filterNumericKey(const Edit& edit, QChar& key, const NumericKeys& keys)
{
    // A key typed over a selection replaces it: only the text left beside it counts.
    filterNumericKey(edit.textOutsideSelection(), key, keys);
}

void installNumericFilter(Edit& edit, const NumericKeys& keys)
{
    Edit* e = &edit;
    edit.OnKeyPress = [e, keys](QChar& key) { filterNumericKey(*e, key, keys); };
}

} // namespace kv
