// The start and end hour edits of the reports that count sales by time of day: reading a
// typed time and the check, on leaving either edit, that the start is not after the end.
// Not here: the slots the hours give (hour_slots.h).
#pragma once

#include "host/velmor/vlmedit.h"
#include "platform/1_text/datetime.h"
#include "reports/framework/dialog.h"

namespace reportes {

inline constexpr const char* kHoraInvertida = "La hora inicial no debe ser mayor que la hora final";

// The time typed in `edit`, in the edit's own format; throws text::ConvertError.
text::TDateTime HoraDe(const velmor::TVlmEdit* edit);

// Exit of either hour edit: a start after the end, or a time that does not read, is told and
// the focus goes back to the edit left. Nothing is checked on the way to Cancel or Help.
void RevisaHoras(TfrmReporte& dialogo, velmor::TVlmEdit* ini, velmor::TVlmEdit* fin, velmor::TVlmEdit* dejado);

}  // namespace reportes
