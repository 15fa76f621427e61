// The hour range check of the time-of-day reports.
#include "reports/framework/hour_range.h"

#include "platform/1_text/format.h"
#include "platform/2_vcl/dialogs.h"

namespace reportes {

text::TDateTime HoraDe(const velmor::TVlmEdit* edit) { return text::StrToTime(edit->Text(), edit->Settings()); }

void RevisaHoras(TfrmReporte& dialogo, velmor::TVlmEdit* ini, velmor::TVlmEdit* fin, velmor::TVlmEdit* dejado) {
    if (dialogo.SaliendoSinValidar(true)) return;
    try {
        // Equal start and end pass. A time that does not read in either edit throws into the catch
        // below, so one message box covers both edits.
        if (HoraDe(ini) <= HoraDe(fin)) return;
        vcl::MessageBox(kHoraInvertida, "Advertencia", vcl::MB_OK | vcl::MB_ICONINFORMATION);
    } catch (const text::ConvertError& e) {
        vcl::MessageBox(e.what(), "Advertencia", vcl::MB_OK | vcl::MB_ICONINFORMATION);
    }
    // Only reached after one of the two messages, since a valid range has already returned.
    dejado->SetFocus();
}

}  // namespace reportes
