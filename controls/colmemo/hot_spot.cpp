/*
 * Copies hot-spot settings field by field; a null or foreign source goes to the base class before
 * any field has changed.
 */
#include "controls/colmemo/hot_spot.h"

void THotSpot::Assign(const TPersistent* Source) {
    const auto* source = dynamic_cast<const THotSpot*>(Source);
    if (source == nullptr) {
        TPersistent::Assign(Source);
        return;
    }
    FBeginChar = source->FBeginChar;
    FEndChar = source->FEndChar;
    FColor = source->FColor;
    FMarkerColor = source->FMarkerColor;
    FActive = source->FActive;
    FUnderlined = source->FUnderlined;
}
