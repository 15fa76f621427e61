// The date pick window: day, month and year controls kept to a day that exists, and a calendar
// of the month that follows them and picks a day for them.
#include "reports/framework/date_pick.h"

#include <algorithm>
#include <string>

#include "platform/1_text/datetime.h"
#include "platform/1_text/format.h"
#include "platform/1_text/locale.h"
#include "platform/2_vcl/buttons.h"
#include "platform/2_vcl/calendar.h"
#include "platform/2_vcl/edits.h"
#include "platform/2_vcl/lists.h"
#include "platform/2_vcl/panels.h"

namespace reportes {
namespace {

// A modal date dialog built in code. sincronizando_ stops the loop in which the calendar's
// OnChange sets the day, month and year, and their OnChange handlers set the calendar again.
class TfrmFecha : public vcl::TForm {
public:
    TfrmFecha(vcl::TComponent* owner, text::TDateTime fecha) : vcl::TForm(owner) {
        SetName(kFechaForm);
        SetCaption("Fecha");
        SetBorderStyle(vcl::bsDialog);
        SetPosition(vcl::poScreenCenter);
        const text::Date d = text::DecodeDate(fecha);
        cmbDia = Combo("cmbDia", "&Día", 12, 60);
        cmbMes = Combo("cmbMes", "&Mes", 80, 120);
        for (const auto& mes : text::DefaultFormatSettings().LongMonthNames) cmbMes->Items().Add(mes);
        // Month items are zero-based, so month m is index m - 1.
        cmbMes->SetItemIndex(d.month - 1);
        spnAnio = vcl::NewControl<vcl::TSpinEdit>(this, "spnAnio");
        spnAnio->SetMinValue(1900);
        spnAnio->SetMaxValue(2999);
        spnAnio->SetValue(d.year);
        spnAnio->SetBounds(208, 28, 70, 23);
        spnAnio->SetTabStop(true);
        // Dias reads the month and the year, so both are set before it runs.
        Dias(d.day);
        calFecha = vcl::NewControl<vcl::TMonthCalendar>(this, "calFecha");
        calFecha->SetBounds(12, 60, 266, 170);
        calFecha->SetDate(fecha);
        // The day list is rebuilt for the new month, keeping the chosen day if it exists. For
        // example, day 31 with the month changed to February 2023 becomes day 28, and then the
        // calendar follows.
        cmbMes->OnChange = [this](vcl::TObject*) { Dias(cmbDia->ItemIndex() + 1), AlCalendario(); };
        spnAnio->OnChange = [this](vcl::TObject*) { Dias(cmbDia->ItemIndex() + 1), AlCalendario(); };
        cmbDia->OnChange = [this](vcl::TObject*) { AlCalendario(); };
        // A day picked in the calendar is the day, month and year the controls show.
        calFecha->OnChange = [this](vcl::TObject*) {
            // The guard ignores the calendar changes made by AlCalendario. The control changes
            // made below call AlCalendario, which returns early because the flag is set.
            if (sincronizando_) return;
            sincronizando_ = true;
            const text::Date e = text::DecodeDate(calFecha->Date());
            spnAnio->SetValue(e.year);
            cmbMes->SetItemIndex(e.month - 1);
            Dias(e.day);
            sincronizando_ = false;
        };
        auto* aceptar = vcl::NewControl<vcl::TBitBtn>(this, "btnAceptar");
        aceptar->SetCaption("&Aceptar");
        aceptar->SetDefault(true);
        aceptar->SetModalResult(vcl::mrOk);
        aceptar->SetBounds(60, 240, 81, 25);
        auto* cancelar = vcl::NewControl<vcl::TBitBtn>(this, "btnCancelar");
        cancelar->SetCaption("&Cancelar");
        cancelar->SetCancel(true);
        cancelar->SetModalResult(vcl::mrCancel);
        cancelar->SetBounds(150, 240, 81, 25);
        SetWidth(296);
        SetHeight(304);
    }

    text::TDateTime Fecha() const {
        // The day index is always valid for the month, because Dias rebuilds the list whenever the
        // month or year changes.
        return text::EncodeDate(spnAnio->Value(), cmbMes->ItemIndex() + 1, cmbDia->ItemIndex() + 1);
    }

private:
    vcl::TComboBox* Combo(const char* name, const char* etiqueta, int left, int width) {
        auto* l = vcl::NewControl<vcl::TLabel>(this, std::string("lbl") + name);
        l->SetCaption(etiqueta);
        l->SetBounds(left, 8, width, 16);
        auto* c = vcl::NewControl<vcl::TComboBox>(this, name);
        c->SetStyle(vcl::csDropDownList);
        c->SetBounds(left, 28, width, 23);
        c->SetTabStop(true);
        l->SetFocusControl(c);
        return c;
    }
    void AlCalendario() {
        if (sincronizando_) return;
        sincronizando_ = true;
        calFecha->SetDate(Fecha());
        sincronizando_ = false;
    }
    // The days of the chosen month and year, keeping `dia` or the month's last day.
    void Dias(int dia) {
        // The number of days includes leap years: February 2024 has 29.
        const int n = text::DaysInMonth(spnAnio->Value(), cmbMes->ItemIndex() + 1);
        cmbDia->Items().Clear();
        for (int i = 1; i <= n; ++i) cmbDia->Items().Add(std::to_string(i));
        // A day past the month's end takes the last day, e.g. 31 in April becomes 30, which is
        // index 29.
        cmbDia->SetItemIndex(std::clamp(dia, 1, n) - 1);
    }

    vcl::TComboBox* cmbDia;
    vcl::TComboBox* cmbMes;
    vcl::TSpinEdit* spnAnio;
    vcl::TMonthCalendar* calFecha;
    bool sincronizando_ = false;
};

}  // namespace

bool EligeFecha(velmor::TVlmEdit* edit) {
    const text::TDateTime actual =
        text::TryStrToDate(edit->Text(), edit->Settings()).value_or(text::Today());
    // FreePtr frees the dialog on every return. Its owner is the form that holds the edit.
    vcl::FreePtr<TfrmFecha> form(vcl::Create<TfrmFecha>(vcl::GetParentForm(edit), actual));
    // Cancel leaves the edit's text unchanged.
    if (form->ShowModal() != vcl::mrOk) return false;
    edit->SetDate(form->Fecha());
    return true;
}

void ConSelectorFecha(velmor::TVlmEdit* edit) {
    edit->SetBoton1Visible(true);
    edit->SetBoton1Hint("F2 Consulta fechas");
    // The handler captures the edit pointer and ignores the result, so a cancel does nothing.
    edit->OnBoton1Click = [edit](vcl::TObject*) { EligeFecha(edit); };
}

}  // namespace reportes
