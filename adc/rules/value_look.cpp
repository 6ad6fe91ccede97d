/*
 * Maps the over-range, doubtful and stale flags onto a colour and a hint; over range overrides
 * both the field's doubt and its hint.
 */
#include "adc/rules/value_look.h"

namespace z210 {

ValueLook LookOf(bool overRange, const FieldHint& field, bool stale, bool showsNumber) {
    const bool doubtful = !overRange && field.doubtful;
    ValueLook look;
    if (overRange)
        look.colour = stale ? "#a04040" : "red";
    else if (doubtful)
        look.colour = stale ? "#a07830" : "orange";
    else
        look.colour = stale ? "#508850" : "lime";
    look.hint = overRange ? std::string(kOverRangeHintText) : field.hint;
    // The stale note goes first, on its own line above any other hint; a placeholder display gets
    // none.
    if (stale && showsNumber)
        look.hint = look.hint.empty() ? std::string(kStaleValueHint) : std::string(kStaleValueHint) + "\n" + look.hint;
    return look;
}

}  // namespace z210
