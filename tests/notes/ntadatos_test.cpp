// Note data: lookups, typed access through the locale, rows in step, errors and the link
// between data and report.
#include "notes/ntadatos.h"

#include <gtest/gtest.h>

#include "notes/report.h"

namespace notix {
namespace {

// Runs f and returns the message of the EError it throws, or "(sin error)" when it throws none;
// any other exception type passes through to the test.
template <typename F>
std::string ErrorOf(F f) {
    try {
        f();
    } catch (const EError& e) {
        return e.what();
    }
    return "(sin error)";
}

TEST(TCampos, LookupIgnoresCaseButTheEngineMatchesExactly) {
    TNtaDatos d;
    d.Campos().Add().SetNombre("SubTotal");
    d.Campos().Add().SetNombre("Año");
    // Setting through a lowercase name reaches the field named "SubTotal".
    d.SetAsString("subtotal", "$10.00");
    EXPECT_EQ(d.GetAsString("SubTotal"), "$10.00");
    // Comparing addresses shows the case-blind lookup returns the very field at index 1, including
    // the non-ASCII letter in "Año".
    EXPECT_EQ(&d.PorNombre("AÑO"), &d.Campos().GetCampo(1));
    // The exact lookup the engine uses finds nothing for a name that differs only in case.
    EXPECT_EQ(d.Campos().BuscarExacto("subtotal"), nullptr);
    EXPECT_EQ(ErrorOf([&] { d.PorNombre("Total"); }), "Campo no existente");
}

TEST(TCampo, NameCarriesTheDescriptionUntilItIsItsOwn) {
    TCampos c;
    TCampo& f = c.Add();
    f.SetNombre("Total");
    // A new name is copied into the description while the description still equals the old name;
    // once it is set to something else, renaming leaves it alone.
    EXPECT_EQ(f.Descripcion, "Total");
    f.SetNombre("TotalVenta");
    EXPECT_EQ(f.Descripcion, "TotalVenta");
    f.Descripcion = "Total de la venta";
    f.SetNombre("Otro");
    EXPECT_EQ(f.Descripcion, "Total de la venta");

    TCampos unnamed;
    unnamed.Add();
    unnamed.Add();
    unnamed.Add();
    // Unnamed fields take "Campo" followed by their index, so the fourth one added is "Campo3";
    // detail columns use "CampoDetalle" and start at 0.
    EXPECT_EQ(unnamed.Add().GetDisplayName(), "Campo3");
    EXPECT_EQ(unnamed.GetCampo(3).Nombre(), "Campo3");
    TCamposDetalle cols;
    EXPECT_EQ(cols.Add().GetDisplayName(), "CampoDetalle0");
}

TEST(TCampo, TypedAccessThroughTheLocale) {
    TNtaDatos d;
    TCampo& f = d.Campos().Add();
    f.SetAsFloat(1234.5);
    // With the default settings a float prints with '.' as the decimal separator and no thousands
    // separator.
    EXPECT_EQ(f.GetAsString(), "1234.5");
    d.Formatos.DecimalSeparator = ',';
    d.Formatos.ThousandSeparator = '.';
    f.SetAsFloat(0.1);
    // After the separators are swapped, 0.1 prints as "0,1", and "1.5" no longer reads as a
    // number.
    EXPECT_EQ(f.GetAsString(), "0,1");
    EXPECT_EQ(f.GetAsFloat(), 0.1);
    f.SetAsString("1.5");
    EXPECT_THROW(f.GetAsFloat(), text::ConvertError);
    f.SetAsInteger(-42);
    EXPECT_EQ(f.GetAsInteger(), -42);
    f.SetAsString("4x");
    EXPECT_THROW(f.GetAsInteger(), text::ConvertError);
    f.SetAsDateTime(text::EncodeDate(2026, 3, 9) + text::EncodeTime(14, 5, 0));
    // A date with a time prints day/month/year then hours:minutes:seconds; a date at midnight
    // prints with no time part.
    EXPECT_EQ(f.GetAsString(), "09/03/2026 14:05:00");
    EXPECT_EQ(f.GetAsDateTime(), text::EncodeDate(2026, 3, 9) + text::EncodeTime(14, 5, 0));
    f.SetAsDateTime(text::EncodeDate(2026, 12, 31));
    EXPECT_EQ(f.GetAsString(), "31/12/2026");
    f.SetAsString("31/02/2026");
    // February 31 is no date, so reading it throws ConvertError.
    EXPECT_THROW(f.GetAsDateTime(), text::ConvertError);
    f.SetAsString("t");
    // Only an uppercase "T" reads as true, and false is written as "F".
    EXPECT_FALSE(f.GetAsBoolean());
    f.SetAsString("T");
    EXPECT_TRUE(f.GetAsBoolean());
    f.SetAsBoolean(false);
    EXPECT_EQ(f.GetAsString(), "F");
}

TEST(TCampo, EsCero) {
    text::FormatSettings fs;  // "$", ',' thousands, '.' decimals
    struct Case {
        const char* value;
        bool zero;
    };
    const Case cases[] = {
        {"$0.00", true},     {"$1,000.00", false}, {"$ 0", true},
        {"1.00", false},     // the first character was dropped whatever it was: ".00"
        {"-$15.50", false},  // so was a sign, and the rest read "$15.50"
        {"", true},          {"$", true},          {"$   ", true},
        {"$-0.5", false},
    };
    // Empty text, a bare symbol and a symbol followed by blanks all count as zero, while "$-0.5"
    // does not.
    for (const auto& c : cases) EXPECT_EQ(EsCeroTexto(c.value, fs), c.zero) << c.value;
    // A remainder that is no number throws instead of counting as zero or non-zero.
    EXPECT_THROW(EsCeroTexto("$abc", fs), text::ConvertError);
    fs.CurrencyString = "MXN";
    EXPECT_TRUE(EsCeroTexto("MXN0.00", fs));
    // Spain: the symbol after the amount, "." between thousands.
    fs.CurrencyString = "€";
    fs.ThousandSeparator = '.';
    fs.DecimalSeparator = ',';
    EXPECT_TRUE(EsCeroTexto("0,00 €", fs));
    EXPECT_FALSE(EsCeroTexto("1.000,00 €", fs));
    EXPECT_FALSE(EsCeroTexto("-15,50 €", fs));
}

// Each operation on a collection with no columns fails with its own message.
TEST(TCamposDetalle, RowsMoveInStep) {
    TNtaDatos d;
    TCamposDetalle& cols = d.CamposDetalle();
    EXPECT_EQ(ErrorOf([&] { cols.Append(); }), "No existen campos para añadir");
    EXPECT_EQ(ErrorOf([&] { cols.GetIndice(); }), "No existen campos definidos");
    EXPECT_EQ(ErrorOf([&] { cols.SetIndice(0); }), "No existen campos definidos");
    EXPECT_EQ(ErrorOf([&] { cols.Delete(0); }), "No existen campos para borrar");
    EXPECT_EQ(ErrorOf([&] { cols.InsertBlank(0); }), "No existen campos para insertar blancos");
    EXPECT_EQ(ErrorOf([&] { cols.LimpiarCampos(); }), "No existen campos para limpiar");

    cols.Add().SetNombre("Cantidad");
    cols.Add().SetNombre("Descripcion");
    // Append returns the new row's index and adds the row to every column, so both columns grow in
    // step.
    EXPECT_EQ(cols.Append(), 0);
    cols.SetAsString("cantidad", "1");
    EXPECT_EQ(cols.Append(), 1);
    cols.SetAsString("Cantidad", "2");
    EXPECT_EQ(cols.GetIndice(), 1);
    EXPECT_EQ(cols.GetCampoDetalle(1).GetContador(), 2);

    TCampoDetalle& late = cols.Add();  // joins with as many rows as the others
    late.SetNombre("TPartida");
    EXPECT_EQ(late.GetContador(), 2);
    EXPECT_EQ(late.Actual(), 1);

    EXPECT_EQ(cols.GetDetalle(0, "Cantidad").GetAsString(), "1");
    EXPECT_EQ(cols.GetCampoDetalle(1).Actual(), 1);  // only the named column moved

    cols.SetIndice(1);
    cols.Delete(1);  // the current row moves up
    EXPECT_EQ(cols.GetIndice(), 0);
    cols.Delete(0);
    EXPECT_EQ(cols.GetIndice(), -1);
    EXPECT_EQ(ErrorOf([&] { cols.Delete(0); }), "No existe el dato a borrar");
    // With no current row, reading throws std::out_of_range, not an EError.
    EXPECT_THROW(cols.GetAsString("Cantidad"), std::out_of_range);  // no current row

    cols.InsertBlank(0);  // equal to the count: appends
    EXPECT_EQ(cols.Contador(), 1);
    // Position 2 is past the count of 1, so it is rejected.
    EXPECT_EQ(ErrorOf([&] { cols.InsertBlank(2); }),
              "No se puede insertar el dato en esta posición");
    EXPECT_EQ(cols.Contador(), 1);  // nothing changed
    // Clearing empties every column and leaves no current row.
    cols.LimpiarCampos();
    EXPECT_EQ(cols.Contador(), 0);
    EXPECT_EQ(cols.GetIndice(), -1);
}

TEST(TCampoDetalle, RowOperationsOnOneColumn) {
    TCampoDetalle c;
    c.Append();
    c.Append();
    c.SetAsString("b");
    // Inserting a blank at 1 pushes "b" down to row 2 and makes the new blank row current.
    c.InsertBlank(1);
    EXPECT_EQ(c.Actual(), 1);
    EXPECT_EQ(c.Valores(), (std::vector<std::string>{"", "", "b"}));
    // Positions on either side of the three rows are rejected with the same message.
    EXPECT_EQ(ErrorOf([&] { c.Delete(3); }), "No existe el dato a borrar");
    EXPECT_EQ(ErrorOf([&] { c.Delete(-1); }), "No existe el dato a borrar");
    c.LimpiarCampo();
    EXPECT_EQ(c.Actual(), -1);
    EXPECT_EQ(c.GetContador(), 0);
}

// Windows mode turns line-by-line printing off and ignores later attempts to turn it on; Driver
// mode allows it again.
TEST(TNtaDatos, LineByLineIsNeverOnInWindowsMode) {
    TNtaDatos d;
    d.SetImpresionEnLinea(true);
    EXPECT_TRUE(d.ImpresionEnLinea());
    d.SetModoImpresion(mWindows);
    EXPECT_FALSE(d.ImpresionEnLinea());
    d.SetImpresionEnLinea(true);
    EXPECT_FALSE(d.ImpresionEnLinea());
    d.SetModoImpresion(mDriver);
    d.SetImpresionEnLinea(true);
    EXPECT_TRUE(d.ImpresionEnLinea());
}

TEST(TNtaDatos, AssigningCollectionsCopiesTheItems) {
    TNtaDatos a, b;
    a.Campos().Add().SetNombre("Folio");
    a.SetAsString("Folio", "A-1");
    a.CamposDetalle().Add().SetNombre("Cantidad");
    a.CamposDetalle().Append();
    b.SetCampos(a.Campos());
    b.SetCamposDetalle(a.CamposDetalle());
    // Changing the source after the copy leaves the copy as it was, so the items were copied, not
    // shared.
    a.SetAsString("Folio", "A-2");
    EXPECT_EQ(b.GetAsString("Folio"), "A-1");
    EXPECT_EQ(b.CamposDetalle().Contador(), 1);
    // The copied field keeps its index 0.
    EXPECT_EQ(b.Campos().GetCampo(0).Index(), 0);
}

TEST(TNtaDatos, DataAndReportForgetEachOtherWhenEitherGoes) {
    auto datos = std::make_unique<TNtaDatos>();
    auto reporte = std::make_unique<TNtaReporte>();
    datos->SetNotaReporte(reporte.get());
    EXPECT_EQ(reporte->Datos(), datos.get());
    // Destroying the data clears the report's reference back to it.
    datos.reset();
    EXPECT_EQ(reporte->Datos(), nullptr);

    TNtaDatos one, two;
    {
        TNtaReporte r;
        one.SetNotaReporte(&r);
        two.SetNotaReporte(&r);
        EXPECT_EQ(r.Datos(), &two);  // the last link wins the back-reference
        // Unlinking the last data clears the report's back-reference even though the first data
        // still points to the report.
        two.SetNotaReporte(nullptr);
        EXPECT_EQ(r.Datos(), nullptr);
        EXPECT_EQ(one.NotaReporte(), &r);
    }
    EXPECT_EQ(one.NotaReporte(), nullptr);  // told when the report went

    {  // owned by a form-like owner: destroyed with it, the data forgets it
        vcl::TComponent owner(nullptr);
        // Owned by owner, which destroys it at the end of this block; it is not deleted here.
        auto* r = new TNtaReporte(&owner);
        two.SetNotaReporte(r);
    }
    EXPECT_EQ(two.NotaReporte(), nullptr);
    one.ImprimirNota();  // without a report: nothing happens

    TNtaReporte alone;
    // A report linked to no data refuses to print with this message.
    EXPECT_EQ(ErrorOf([&] { alone.ImprimirNota(); }), "No se encuentra ligado al componente de datos");
}

TEST(TCamposDetalle, PostWithoutLineByLinePrintsNothing) {
    TNtaDatos d;
    TNtaReporte r;  // its port is not even named: any print attempt would throw
    // COM1 maps to a path in a directory that does not exist, so any attempt to open the port
    // would fail.
    r.SetMapaDePuertos({{"COM1", "/dev/no-such-dir/x"}});
    d.SetNotaReporte(&r);
    d.CamposDetalle().Add().SetNombre("Cantidad");
    d.CamposDetalle().Append();
    // With line-by-line printing off, Post neither prints nor throws.
    EXPECT_NO_THROW(d.CamposDetalle().Post());
}

}  // namespace
}  // namespace notix
