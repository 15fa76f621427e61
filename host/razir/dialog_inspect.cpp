// A driver that, given the dialog's modal loop, reads the form instead of playing it, asks for
// help on the form and on each control (the help handler only records its address when no
// browser is driven), and ends the loop, which closes the dialog as a cancel would.
#include "host/razir/dialog_inspect.h"

#include <set>

#include "host/razir/report_runner.h"
#include "host/velmor/config.h"
#include "host/velmor/help.h"
#include "platform/2_vcl/bars.h"
#include "platform/2_vcl/buttons.h"
#include "platform/2_vcl/dbgrid.h"
#include "platform/2_vcl/dblookup.h"
#include "platform/2_vcl/edits.h"
#include "platform/2_vcl/form.h"
#include "platform/2_vcl/lists.h"
#include "platform/2_vcl/panels.h"

namespace razir {
namespace {

// Lists keep at most this many items in the description. With 20 items, the first 12 are kept and
// the other 8 are only counted in moreItems.
constexpr int kShownItems = 12;

// The first match decides the kind. The spin-edit test comes before the edit test, and the lookup
// combo test before the plain combo test, so the more specific kind wins when a control passes
// both. An empty kind makes Describe leave the control out.
std::string KindOf(const vcl::TControl* c) {
    if (dynamic_cast<const vcl::TSpinEdit*>(c)) return "número";
    if (dynamic_cast<const vcl::TEdit*>(c) || dynamic_cast<const vcl::TMemo*>(c)) return "edición";
    if (dynamic_cast<const vcl::TDBLookupComboBox*>(c)) return "lista de tabla";
    if (dynamic_cast<const vcl::TComboBox*>(c)) return "lista";
    if (dynamic_cast<const vcl::TRadioGroup*>(c)) return "grupo de opciones";
    if (dynamic_cast<const vcl::TCheckBox*>(c)) return "casilla";
    if (dynamic_cast<const vcl::TRadioButton*>(c)) return "opción";
    if (dynamic_cast<const vcl::TButton*>(c) || dynamic_cast<const vcl::TSpeedButton*>(c) ||
        dynamic_cast<const vcl::TToolButton*>(c))
        return "botón";
    if (dynamic_cast<const vcl::TDBGrid*>(c)) return "tabla";
    return {};  // labels, panels and frames: no user input of their own
}

// The controls a component owns and those they own in turn (a tool bar's buttons), in order.
void Owned(const vcl::TComponent& owner, std::vector<vcl::TControl*>& out) {
    // Depth first: each control is listed before the components it owns. The walk also descends
    // into components that are not controls, so controls under them are still found.
    for (int i = 0; i < owner.ComponentCount(); ++i) {
        if (auto* c = dynamic_cast<vcl::TControl*>(owner.Components(i))) out.push_back(c);
        Owned(*owner.Components(i), out);
    }
}

// Works in three passes over the same control list: one describes each control, one gives a
// caption to those left without one, and one collects help addresses.
void Describe(vcl::TForm& form, DialogDescription& d) {
    d.name = form.Name();
    d.caption = form.Caption();
    std::vector<vcl::TControl*> controls;
    Owned(form, controls);
    for (vcl::TControl* c : controls) {
        ControlDescription cd;
        cd.kind = KindOf(c);
        // A control with no kind or no name is skipped. Without a name, the label pass could not
        // match it either.
        if (cd.kind.empty() || c->Name().empty()) continue;
        cd.name = c->Name();
        // Empty when both the caption and the hint are empty; the label pass may fill it later.
        cd.caption = c->Caption().empty() ? c->Hint() : c->Caption();  // a tool button says what it does in its hint
        cd.enabled = c->Reachable();
        cd.helpContext = c->HelpContext();
        // An edit's caption is cleared so that its caption can only come from a focusing label;
        // its text goes in value.
        if (auto* e = dynamic_cast<vcl::TEdit*>(c)) cd.readOnly = e->ReadOnly(), cd.caption.clear(), cd.value = e->Text();
        if (auto* m = dynamic_cast<vcl::TMemo*>(c)) cd.readOnly = m->ReadOnly(), cd.caption.clear(), cd.value = m->Text();
        auto addItems = [&](const vcl::TStrings& items) {
            for (int k = 0; k < items.Count(); ++k)
                if (k < kShownItems) cd.items.push_back(items[k]);
                else ++cd.moreItems;
        };
        if (auto* l = dynamic_cast<vcl::TComboBox*>(c)) addItems(l->Items()), cd.caption.clear(), cd.value = l->Text();
        if (auto* g = dynamic_cast<vcl::TRadioGroup*>(c)) {
            addItems(g->Items());
            // No selection (index -1) or an index past the items gives an empty value.
            cd.value = g->ItemIndex() >= 0 && g->ItemIndex() < g->Items().Count() ? g->Items()[g->ItemIndex()] : "";
        }
        if (auto* k = dynamic_cast<vcl::TDBLookupComboBox*>(c)) {
            cd.caption.clear();
            cd.value = k->KeyValue();
            if (auto* src = k->ListSource()) {
                int n = 0;
                // Walks the list's dataset from its first record. Past kShownItems it only counts
                // records. Each kept item is the key field followed by the other list fields,
                // joined by spaces.
                for (src->First(); !src->Eof(); src->Next(), ++n) {
                    if (n >= kShownItems) { ++cd.moreItems; continue; }
                    std::string item = src->FieldAsString(k->KeyField());
                    for (const auto& f : k->ListFields())
                        if (f != k->KeyField()) item += " " + src->FieldAsString(f);
                    cd.items.push_back(item);
                }
                // The walk leaves the dataset at its end, so it is moved back to the record of the
                // selected key.
                if (!cd.value.empty()) src->Locate(k->KeyField(), cd.value);
            }
        }
        if (auto* b = dynamic_cast<vcl::TCheckBox*>(c)) cd.value = b->Checked() ? "sí" : "no";
        if (auto* r = dynamic_cast<vcl::TRadioButton*>(c)) cd.value = r->Checked() ? "sí" : "no";
        d.controls.push_back(std::move(cd));
    }
    // An edit or a list is named by the label that focuses it.
    for (vcl::TControl* c : controls)
        if (auto* label = dynamic_cast<vcl::TLabel*>(c); label && label->FocusControl())
            for (auto& cd : d.controls)
                if (cd.name == label->FocusControl()->Name() && cd.caption.empty()) {
                    // Only a control whose caption is still empty takes the label's caption, so a
                    // control keeps its own caption or hint.
                    cd.caption = label->Caption();
                    // "Inicial" alone says little: the frame around it says of what.
                    if (auto* group = dynamic_cast<vcl::TGroupBox*>(label->FocusControl()->Parent());
                        group && !group->Caption().empty())
                        cd.caption = group->Caption() + ": " + cd.caption;
                }

    // The help addresses, under both access levels (some dialogs choose the help by it).
    std::set<std::string> seen;
    // The form itself is always asked first, even though it is not in the controls list.
    vcl::TControl* targets[1] = {&form};
    // The access flag is saved so it can be restored after both passes; without a configuration,
    // the passes still run but cannot change it.
    const bool access = velmor::RazirWinConfig ? velmor::RazirWinConfig->AccesoTotal : true;
    for (bool full : {true, false}) {
        if (velmor::RazirWinConfig) velmor::RazirWinConfig->AccesoTotal = full;
        // Rebuilt on each pass: the form, then each control with a nonzero help context.
        std::vector<vcl::TControl*> asked(targets, targets + 1);
        for (vcl::TControl* c : controls)
            if (c->HelpContext() != 0) asked.push_back(c);
        for (vcl::TControl* c : asked) {
            // The handler only records an address, so the address is compared before and after the
            // call. It is kept only if non-empty and not seen before. The set is shared by both
            // passes, so each address appears once, in the order it was first asked for.
            const std::string before = velmor::LastHelpAddress();
            vcl::Application->HelpFor(c);
            const std::string address = velmor::LastHelpAddress();
            if (address != before || (!address.empty() && !seen.count(address)))
                if (!address.empty() && seen.insert(address).second) d.helpAddresses.push_back(address);
        }
    }
    // Restores the flag to its value before the two passes.
    if (velmor::RazirWinConfig) velmor::RazirWinConfig->AccesoTotal = access;
}

// Only the first modal form is described; a later one returns at once. Messages are answered with
// their default button, and only those shown before the dialog are recorded.
class InspectDriver : public vcl::Driver {
public:
    explicit InspectDriver(DialogDescription& d) : d_(d) {}
    void RunModal(vcl::TForm& form) override {
        if (d_.shown) return;
        d_.shown = true;
        Describe(form, d_);
    }
    vcl::TModalResult Message(const vcl::MessageRequest& request) override {
        vcl::MessageRecord r;
        r.request = request;
        r.answer = request.defaultButton;
        r.defaulted = true;
        if (!d_.shown) d_.messages.push_back(r);
        return r.answer;
    }

private:
    DialogDescription& d_;
};

}  // namespace

// The scope installs the driver only for the entry call, so every modal form and message during
// that call goes through it.
DialogDescription DescribeDialog(const std::string& entry, const std::string& p1, const std::string& p2) {
    DialogDescription d;
    InspectDriver driver(d);
    vcl::DriverScope scope(driver);
    CallEntry(entry, p1, p2, false);
    return d;
}

std::string DialogText(const DialogDescription& d) {
    std::string out = d.name + " \"" + d.caption + "\"\n";
    // Keeps the text after the last '/' before ".chm". For "<folder>Razir.chm::/55.htm" it prints
    // "Razir.chm::/55.htm". Without a slash, the whole address is printed.
    for (const auto& a : d.helpAddresses) out += "  ayuda: " + a.substr(a.find_last_of('/', a.find(".chm")) + 1) + "\n";
    for (const auto& c : d.controls) {
        out += "  " + c.name + "  " + c.kind;
        if (!c.caption.empty()) out += "  \"" + c.caption + "\"";
        if (!c.enabled) out += "  desactivado";
        if (c.readOnly) out += "  solo lectura";
        if (!c.value.empty()) out += "  valor: " + c.value;
        out += "\n";
        if (!c.items.empty()) {
            out += "      opciones:";
            // Items are separated by " | ", and the first is preceded by a single space.
            for (size_t i = 0; i < c.items.size(); ++i) out += (i ? " | " : " ") + c.items[i];
            // The count of items left out comes after the shown ones, for example " | ... (8
            // más)".
            if (c.moreItems) out += " | ... (" + std::to_string(c.moreItems) + " más)";
            out += "\n";
        }
    }
    return out;
}

}  // namespace razir
