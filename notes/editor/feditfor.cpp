// The editor window's controls, menus and handlers. The sections are drawn at one design unit
// a pixel, so a column of the ticket is ten pixels; the sample beside them is printed by the
// note engine from the sample data after every change.
#include "notes/editor/feditfor.h"

#include <algorithm>

#include "notes/editor/dialogos.h"
#include "notes/editor/fformato.h"
#include "notes/editor/lienzo.h"
#include "platform/2_vcl/application.h"
#include "platform/2_vcl/component.h"
#include "platform/1_text/utf8.h"
#include "platform/2_vcl/dialogs.h"

namespace notix::editor {

namespace {

// Shown alone as the window's caption; Redibujar appends the open file's name and a change mark to
// it.
const char kCaption[] = "Editor de formato de impresión VELMOR";
// One title per section, in the order of kSecciones; Acomodar indexes it by the section's number.
const char* const kTitulos[] = {"&Encabezado", "&Detalle", "&Pie"};
// The y where both scroll boxes start: the tool bar is 30 high at 0 and the lists panel is 32 high
// at 32, so 68 is the first free row.
constexpr int kArriba = 68;       // below the tool bar and the lists
constexpr int kTitulo = 18;
constexpr int kSeparador = 7;
constexpr int kMargen = 8;
constexpr int kAnchoBoton = 64;   // the longest caption, "Sección...", and a gap
constexpr int kBarra = 18;        // a scroll box's bar and frame
// Acomodar subtracts these from the window's outer size to get its client width and height.
constexpr int kMarco = 8, kLeyenda = 30;  // what the window's frame and caption take
constexpr int kEstado = 22;
constexpr int kMenu = 24;         // the menu bar the desktop puts above the window's controls


// Builds one menu entry, owned by the form, and hangs it under `parent` when one is given. An
// empty `name` leaves the entry unnamed. The parameterless action is wrapped into the OnClick
// signature, and an entry without an action gets no handler.
vcl::TMenuItem* Item(vcl::TForm* owner, vcl::TMenuItem* parent, const char* name, const char* caption,
                     std::function<void()> accion = {}) {
    auto* item = new vcl::TMenuItem(owner);
    if (name[0]) item->SetName(name);
    item->SetCaption(caption);
    if (accion) item->OnClick = [accion](vcl::TObject*) { accion(); };
    if (parent) parent->Add(item);
    return item;
}

// Asks for a shape type in a modal dialog, starting at `actual`. It returns the chosen index, or
// nothing when the dialog is cancelled or no entry is chosen.
std::optional<int> PedirFigura(vcl::TComponent* owner, int actual) {
    // The captions follow the stored order of TFigura, so a list index is the shape value itself.
    static const char* const kFiguras[] = {"Rectángulo", "Círculo", "Línea vertical", "Línea horizontal",
                                           "Líneas arriba y abajo", "Líneas izquierda y derecha"};
    // The dialog is held in a FreePtr for the length of the call.
    vcl::FreePtr<vcl::TForm> f(new vcl::TForm(owner));
    f->SetName("frmFigura");
    f->SetCaption("Figura");
    f->SetBorderStyle(vcl::bsDialog);
    f->SetPosition(vcl::poMainFormCenter);
    f->SetBounds(0, 0, 300, 130);
    auto* cmb = Control<vcl::TComboBox>(f.get(), "cmbFigura", 12, 12, 270, 22);
    cmb->SetStyle(vcl::csDropDownList);
    for (const char* n : kFiguras) cmb->Items().Add(n);
    cmb->SetItemIndex(actual);
    auto* ok = Control<vcl::TBitBtn>(f.get(), "btnAceptar", 104, 56, 85, 25);
    ok->SetKind(vcl::bkOK);
    ok->SetCaption("&Aceptar");
    auto* no = Control<vcl::TBitBtn>(f.get(), "btnCancelar", 196, 56, 85, 25);
    no->SetKind(vcl::bkCancel);
    no->SetCaption("&Cancelar");
    if (f->ShowModal() != vcl::mrOk || cmb->ItemIndex() < 0) return std::nullopt;
    return cmb->ItemIndex();
}

}  // namespace

// A bar between two sections that reports how far it was dragged vertically. The press stores the
// start row in `desde_`, and the release reports the difference: a press at y 2 released at y 14
// calls OnMoved(12).
TAdvSplitter::TAdvSplitter(vcl::TComponent* owner) : vcl::TPaintBox(owner) {
    SetTabStop(false);
    SetColor(0xC8C8C8);
    OnMouseDown = [this](vcl::TObject*, vcl::TMouseButton, vcl::TShiftState, int, int y) { desde_ = y; };
    OnMouseUp = [this](vcl::TObject*, vcl::TMouseButton, vcl::TShiftState, int, int y) {
        // Nothing is reported without a recorded press or when the pointer came back to the same
        // row. `desde_` is then reset to -1, meaning no press.
        if (desde_ >= 0 && y != desde_ && OnMoved) OnMoved(y - desde_);
        desde_ = -1;
    };
}

// Builds every control, menu and hook of the editor, ties them to the session and its document,
// and starts on an empty format for the default printer.
TfrmEditorDeFormato::TfrmEditorDeFormato(vcl::TComponent* owner) : vcl::TForm(owner) {
    SetName("frmEditorDeFormato");
    SetCaption(kCaption);
    SetBounds(0, 0, 1240, 820);
    SetPosition(vcl::poScreenCenter);
    SetKeyPreview(true);
    SetShowHint(true);

    pnlToolButton = Control<vcl::TToolBar>(this, "pnlToolButton", 0, 0, 1232, 30);
    pnlToolButton->SetButtonWidth(kAnchoBoton);
    struct Boton {
        vcl::TToolButton** campo;
        const char *nombre, *caption, *hint;
        int tag;
    };
    // Each button's caption, hint and tag, plus the member that receives it. The loop writes
    // through `campo`, so the named members point at the new buttons.
    const Boton kBotones[] = {
        {&btnEtiqueta, "btnEtiqueta", "Etiqueta", "Inserta nueva etiqueta", 0},
        {&btnDBEtiqueta, "btnDBEtiqueta", "Campo", "Inserta nuevo campo de datos", 0},
        {&btnImagen, "btnImagen", "Imagen", "Inserta nueva imagen", 1},
        {&btnFigura, "btnFigura", "Figura", "Inserta nueva figura", 2},
        {&btnPredeterminados, "btnPredeterminados", "Sección...", "Abrir formatos existentes", 0},
        {&btnNuevo, "btnNuevo", "Nuevo", "Nuevo formato", 0},
        {&btnAbrir, "btnAbrir", "Abrir", "Abrir formatos existentes...", 0},
        {&btnGuardar, "btnGuardar", "Guardar", "Guardar formato en edición...", 0},
        {&btnPegar, "btnPegar", "Pegar", "Pegar", 0},
        {&btnCopiar, "btnCopiar", "Copiar", "Copiar", 0},
        {&btnCortar, "btnCortar", "Cortar", "Cortar", 0},
        {&btnSalir, "btnSalir", "Salir", "Cerrar el editor", 0},
    };
    for (const auto& b : kBotones) {
        *b.campo = vcl::NewControl<vcl::TToolButton>(pnlToolButton, b.nombre);
        (*b.campo)->SetCaption(b.caption);
        (*b.campo)->SetHint(b.hint);
        (*b.campo)->SetTag(b.tag);
    }
    // The four insert buttons only choose a tool; the item is placed by the next left press on a
    // section.
    btnEtiqueta->OnClick = [this](vcl::TObject*) { ElegirHerramienta(hEtiqueta); };
    btnDBEtiqueta->OnClick = [this](vcl::TObject*) { ElegirHerramienta(hCampo); };
    btnImagen->OnClick = [this](vcl::TObject*) { ElegirHerramienta(hImagen); };
    btnFigura->OnClick = [this](vcl::TObject*) { ElegirHerramienta(hFigura); };
    btnPredeterminados->OnClick = [this](vcl::TObject*) { Sesion.Predeterminado(); };
    btnNuevo->OnClick = [this](vcl::TObject*) { Sesion.Nuevo(); };
    btnAbrir->OnClick = [this](vcl::TObject*) { Sesion.Abrir(); };
    btnGuardar->OnClick = [this](vcl::TObject*) { Sesion.Guardar(); };
    btnPegar->OnClick = [this](vcl::TObject*) { Sesion.Documento.Pegar(); };
    btnCopiar->OnClick = [this](vcl::TObject*) { Sesion.Documento.Copiar(); };
    btnCortar->OnClick = [this](vcl::TObject*) { Sesion.Documento.Cortar(); };
    btnSalir->OnClick = [this](vcl::TObject*) { Close(); };

    pnlListas = Control<vcl::TPanel>(this, "pnlListas", 0, 32, 1232, 32);
    cmbFuentes = Control<vcl::TComboBox>(pnlListas, "cmbFuentes", 70, 4, 220, 22);
    cmbFuentes->SetStyle(vcl::csDropDownList);
    cmbFuentes->SetHint("Fuente");
    lblFuentes = Control<vcl::TLabel>(pnlListas, "lblFuentes", 8, 8, 60, 16);
    lblFuentes->SetCaption("&Fuentes:");
    lblFuentes->SetFocusControl(cmbFuentes);
    cmbImpresoras = Control<vcl::TComboBox>(pnlListas, "cmbImpresoras", 390, 4, 260, 22);
    cmbImpresoras->SetStyle(vcl::csDropDownList);
    lblImpresoras = Control<vcl::TLabel>(pnlListas, "lblImpresoras", 310, 8, 76, 16);
    lblImpresoras->SetCaption("&Impresoras");
    lblImpresoras->SetFocusControl(cmbImpresoras);

    // The sections and the sample each scroll in a box of their own, so the window keeps to
    // the screen whatever the format's size, with the tool bar whole above them.
    scrSecciones = Control<vcl::TScrollBox>(this, "scrSecciones", kMargen, kArriba, 100, 100);
    // The sample box starts one title row lower than the sections box, leaving room for lblMuestra
    // above it.
    scrMuestra = Control<vcl::TScrollBox>(this, "scrMuestra", 0, kArriba + kTitulo, 100, 100);
    const char* const kScr[] = {"scrEncabezado", "scrDetalle", "scrPie"};
    const char* const kLbl[] = {"lblEncabezado", "lblDetalle", "lblPie"};
    // Each section gets a title label and a framed panel holding a paint box. The paint box
    // carries the section object's name and routes mouse and key events to the handlers, tagged
    // with its section.
    for (TSeccion s : kSecciones) {
        const int i = static_cast<int>(s);
        titulos_[i] = Control<vcl::TLabel>(scrSecciones, kLbl[i], 0, 0, 300, 16);
        paneles_[i] = Control<vcl::TPanel>(scrSecciones, kScr[i], 0, 0, 100, 100);
        superficies_[i] = Control<vcl::TPaintBox>(paneles_[i], ObjetoSeccion(s), 2, 2, 100, 100);
        titulos_[i]->SetFocusControl(superficies_[i]);
        vcl::TPaintBox* p = superficies_[i];
        p->OnMouseDown = [this, s](vcl::TObject*, vcl::TMouseButton b, vcl::TShiftState sh, int x, int y) {
            Presion(s, b, sh, x, y);
        };
        p->OnMouseMove = [this, s](vcl::TObject*, vcl::TShiftState, int x, int y) { Arrastre(s, x, y); };
        p->OnMouseUp = [this, s](vcl::TObject*, vcl::TMouseButton, vcl::TShiftState, int x, int y) { Suelta(s, x, y); };
        p->OnDblClick = [this, s](vcl::TObject*) {
            // The double click has no position of its own, so it uses the point stored by the
            // preceding press in Presion.
            if (const TElemento* e = Sesion.Documento.ElementoEn(s, ultimoX_, ultimoY_)) EditarPropiedades(e->Id());
        };
        p->OnKeyDown = [this](vcl::TObject*, vcl::WORD& key, vcl::TShiftState shift) { Tecla(key, shift); };
        // Giving a section's surface the focus makes it the current section, so paste and menu
        // inserts go there.
        p->OnEnter = [this, s](vcl::TObject*) { Sesion.Documento.SetSeccionActual(s); };
    }
    // The named members alias the array entries that the loops and Acomodar use.
    lblEncabezado = titulos_[0], lblDetalle = titulos_[1], lblPie = titulos_[2];
    scrEncabezado = paneles_[0], scrDetalle = paneles_[1], scrPie = paneles_[2];
    DesignQuickReport1 = superficies_[0], DesignQuickReport2 = superficies_[1], DesignQuickReport3 = superficies_[2];
    splEncabezado = Control<TAdvSplitter>(scrSecciones, "splEncabezado", 0, 0, 100, 5);
    splDetalle = Control<TAdvSplitter>(scrSecciones, "splDetalle", 0, 0, 100, 5);
    // A splitter drag adds to that section's extra height, which Acomodar adds to the panel. Only
    // the header and the detail have one; the footer's extra height stays as it is.
    splEncabezado->OnMoved = [this](int dy) { altoExtra_[0] += dy, Redibujar(); };
    splDetalle->OnMoved = [this](int dy) { altoExtra_[1] += dy, Redibujar(); };

    lblMuestra = Control<vcl::TLabel>(this, "lblMuestra", 0, kArriba, 320, 16);
    lblMuestra->SetCaption("Muestra de la nota (impresora de tickets):");
    pbxMuestra = Control<vcl::TPaintBox>(scrMuestra, "pbxMuestra", 4, 4, 100, 100);
    pbxMuestra->SetColor(0xE0E0E0);
    pbxMuestra->SetTabStop(false);
    statEditor = Control<vcl::TStatusBar>(this, "statEditor", 0, 0, 100, 22);
    statEditor->SetSimplePanel(true);

    ConstruirMenus();
    // pmnEditor exists only after ConstruirMenus, so the popup menu is attached here and not in
    // the loop above.
    for (vcl::TPaintBox* p : superficies_) p->PopupMenu = pmnEditor;
    // With KeyPreview on, the window sees keys before the focused surface. Only Ctrl combinations
    // are handled here. A handled key is zeroed so it goes no further, and any other key returns
    // unchanged and reaches Tecla.
    OnKeyDown = [this](vcl::TObject*, vcl::WORD& key, vcl::TShiftState shift) {
        if (!(shift & vcl::ssCtrl)) return;
        TDocumento& d = Sesion.Documento;
        switch (key) {
            case 'U': Sesion.Nuevo(); break;
            case 'A': Sesion.Abrir(); break;
            case 'G': Sesion.Guardar(); break;
            case 'X': d.Cortar(); break;
            case 'C': d.Copiar(); break;
            case 'V': d.Pegar(); break;
            case 'Z': d.Deshacer(); break;
            case 'Y': d.Rehacer(); break;
            default: return;
        }
        key = 0;
    };
    OnShow = [this](vcl::TObject*) {
        // A file requested before showing is opened once, then forgotten, so a later show does not
        // reopen it.
        if (!ArchivoActual.empty()) Sesion.AbrirArchivo(ArchivoActual);
        ArchivoActual.clear();
        Redibujar();
        // Sized for the format it opened with; from now on the boxes scroll instead.
        medido_ = true;
    };
    // Closing goes ahead only when the session allows it.
    OnCloseQuery = [this](vcl::TObject*, bool& puede) { puede = Sesion.Cerrar(); };
    // A window shown modally is only hidden on close; otherwise it is freed.
    OnClose = [this](vcl::TObject*, vcl::TCloseAction& accion) { accion = Modal() ? vcl::caHide : vcl::caFree; };

    // The session's files go through the editor's own dialogs.
    Sesion.CarpetaFormatos = vcl::Application->ExeFolder() + "Formatos";
    Sesion.PedirAbrir = [this](const std::string& c) { return PedirArchivo(this, c, false); };
    Sesion.PedirGuardar = [this](const std::string& c) { return PedirArchivo(this, c, true); };
    Sesion.PedirFormato = [this](const TSeccion* s) { return ElegirFormato(this, Sesion.CarpetaFormatos, s); };
    Sesion.Impresoras = ImpresorasDelSistema();
    Sesion.Impresora = Sesion.Impresoras.predeterminada;
    for (const auto& n : Sesion.Impresoras.nombres) cmbImpresoras->Items().Add(n);
    // IndexOf gives -1 when the default printer is not among the names, which leaves the list with
    // no selection.
    cmbImpresoras->SetItemIndex(cmbImpresoras->Items().IndexOf(Sesion.Impresora));
    cmbImpresoras->OnSelect = [this](vcl::TObject*) { ElegirImpresora(cmbImpresoras->Text()); };
    LlenarFuentes();
    cmbFuentes->OnSelect = [this](vcl::TObject*) {
        TDocumento& d = Sesion.Documento;
        const std::string nombre = cmbFuentes->Text();
        // Sets only the font name, keeping size, colour and style, on each selected text or field
        // item. Each item is a separate Editar command. The loop walks a copy of the selection
        // rather than the document's own vector while the edits run.
        for (int id : std::vector<int>(d.Seleccion())) {
            const TElemento* e = d.Buscar(id);
            if (!e || (e->Tipo() != TTipoElemento::Texto && e->Tipo() != TTipoElemento::Campo)) continue;
            TFuente f = e->Fuente();
            f.Nombre = nombre;
            d.Editar(id, [&](TElemento& x) { x.SetFuente(f); });
        }
    };
    // Order matters here: the sample data and an empty format come first, then the redraw hooks,
    // then one explicit draw.
    DatosDeMuestra(Muestra);
    Sesion.Documento.Nuevo(Sesion.Impresora);
    Sesion.Documento.OnCambio = [this] { Redibujar(); };
    Sesion.OnArchivo = [this] { Redibujar(); };
    Redibujar();
}

// Builds the main menu and the surfaces' popup. Edit entries call the document directly, captured
// by reference to the session's document. File entries go through the session.
void TfrmEditorDeFormato::ConstruirMenus() {
    TDocumento& d = Sesion.Documento;
    mnuPrincipal = Item(this, nullptr, "mnuPrincipal", "");
    mnuArchivo = Item(this, mnuPrincipal, "mnuArchivo", "&Archivo");
    mnuNuevoDe = Item(this, mnuArchivo, "mnuNuevoDe", "Nuevo...", [this] { Sesion.NuevoDesde(); });
    mnuNuevo = Item(this, mnuArchivo, "mnuNuevo", "&Nuevo formato", [this] { Sesion.Nuevo(); });
    mnuAbrir = Item(this, mnuArchivo, "mnuAbrir", "&Abrir", [this] { Sesion.Abrir(); });
    mnuGuardar = Item(this, mnuArchivo, "mnuGuardar", "&Guardar", [this] { Sesion.Guardar(); });
    mnuGuardarComo = Item(this, mnuArchivo, "mnuGuardarComo", "G&uardar como", [this] { Sesion.GuardarComo(); });
    // A caption of "-" makes the entry a separator.
    Item(this, mnuArchivo, "mnuSep1", "-");
    mnuCerrar = Item(this, mnuArchivo, "mnuCerrar", "&Cerrar", [this] { Close(); });
    mnuEdicion = Item(this, mnuPrincipal, "mnuEdicion", "Edi&ción");
    mnuDeshacer = Item(this, mnuEdicion, "mnuDeshacer", "&Deshacer", [&d] { d.Deshacer(); });
    mnuRehacer = Item(this, mnuEdicion, "mnuRehacer", "&Rehacer", [&d] { d.Rehacer(); });
    Item(this, mnuEdicion, "mnuSep2", "-");
    mnuCortar = Item(this, mnuEdicion, "mnuCortar", "C&ortar", [&d] { d.Cortar(); });
    mnuCopiar = Item(this, mnuEdicion, "mnuCopiar", "&Copiar", [&d] { d.Copiar(); });
    mnuPegar = Item(this, mnuEdicion, "mnuPegar", "&Pegar", [&d] { d.Pegar(); });
    mnuInsertar = Item(this, mnuEdicion, "mnuInsertar", "&Insertar");
    mnuInsEtiqueta = Item(this, mnuInsertar, "mnuInsEtiqueta", "&Etiqueta", [this] { InsertarAhora(hEtiqueta); });
    mnuInsCampo = Item(this, mnuInsertar, "mnuInsCampo", "&Campo", [this] { InsertarAhora(hCampo); });
    mnuInsImagen = Item(this, mnuInsertar, "mnuInsImagen", "&Imagen", [this] { InsertarAhora(hImagen); });
    mnuInsFigura = Item(this, mnuInsertar, "mnuInsFigura", "&Figura", [this] { InsertarAhora(hFigura); });
    mnuPredeterminado = Item(this, mnuEdicion, "mnuPredeterminado", "Predeterminado", [this] { Sesion.Predeterminado(); });
    mnuConfigurar = Item(this, mnuEdicion, "mnuConfigurar", "Configurar &hoja/rollo", [this] { ConfigurarHoja(); });

    // The keys the window's OnKeyDown runs, shown beside their entries.
    const std::pair<vcl::TMenuItem*, const char*> kTeclas[] = {
        {mnuNuevo, "Ctrl+U"},    {mnuAbrir, "Ctrl+A"},   {mnuGuardar, "Ctrl+G"}, {mnuDeshacer, "Ctrl+Z"},
        {mnuRehacer, "Ctrl+Y"}, {mnuCortar, "Ctrl+X"},  {mnuCopiar, "Ctrl+C"},  {mnuPegar, "Ctrl+V"}};
    // Only the shortcut text is set on the entries here; the keys themselves are acted on in the
    // window's OnKeyDown.
    for (const auto& [item, teclas] : kTeclas) item->SetShortCut(teclas);

    pmnEditor = new vcl::TPopupMenu(this);
    pmnEditor->SetName("pmnEditor");
    // The popup inserts with the same InsertarAhora as the main menu, so an item lands where the
    // right press opened the menu.
    vcl::TMenuItem* ins = Item(this, &pmnEditor->Items(), "pmnInsertar", "Insertar");
    Item(this, ins, "pmnEtiqueta", "Etiqueta", [this] { InsertarAhora(hEtiqueta); });
    Item(this, ins, "pmnCampo", "Campo", [this] { InsertarAhora(hCampo); });
    Item(this, ins, "pmnImagen", "Imagen", [this] { InsertarAhora(hImagen); });
    Item(this, ins, "pmnFigura", "Figura", [this] { InsertarAhora(hFigura); });
    Item(this, &pmnEditor->Items(), "pmnPredeterminado", "Predeterminado", [this] { Sesion.Predeterminado(); });
    Item(this, &pmnEditor->Items(), "pmnConfigurar", "Configurar hoja/rollo", [this] { ConfigurarHoja(); });
}

// The fixed-width fonts are fetched once and then reused. The list is refilled each time and
// starts at its first entry.
void TfrmEditorDeFormato::LlenarFuentes() {
    if (fuentes_.empty()) fuentes_ = FuentesDeAnchoFijo();
    cmbFuentes->Items().Clear();
    for (const auto& f : fuentes_) cmbFuentes->Items().Add(f);
    cmbFuentes->SetItemIndex(0);
}

// Changing printer resets the page to the editor's defaults, keeping only the new printer and its
// first fixed-width font. That page goes on all three sections as one command.
void TfrmEditorDeFormato::ElegirImpresora(const std::string& nombre) {
    Sesion.SetImpresora(nombre);
    LlenarFuentes();
    TPagina p;
    p.Impresora = Sesion.Impresora;
    p.Fuente = fuentes_.front();
    Sesion.Documento.SetPagina(p);
}

void TfrmEditorDeFormato::ConfigurarHoja() {
    // A cancelled page dialog returns nothing and leaves the document as it is.
    if (auto p = PedirPagina(this, Sesion.Documento.Pagina(), fuentes_)) Sesion.Documento.SetPagina(*p);
}

void TfrmEditorDeFormato::ElegirHerramienta(THerramienta h) {
    // Pressing the active tool's button again turns the tool off.
    herramienta_ = herramienta_ == h ? hNinguna : h;
    Sesion.Documento.SetModificado(true);
    Redibujar();
}

// Inserts at once, as if the left button were pressed at the last pointer position in the current
// section. After a right press that is the point where the popup opened.
void TfrmEditorDeFormato::InsertarAhora(THerramienta h) {
    herramienta_ = h;
    const TSeccion s = Sesion.Documento.SeccionActual();
    Presion(s, vcl::mbLeft, 0, ultimoX_, ultimoY_);
}

void TfrmEditorDeFormato::EditarPropiedades(int id) {
    TDocumento& d = Sesion.Documento;
    const TElemento* e = d.Buscar(id);
    if (!e) return;
    // Text and field items open the label dialog, with the field list for fields. Shapes ask for
    // their type. Images and other items have no dialog.
    switch (e->Tipo()) {
        case TTipoElemento::Texto:
        case TTipoElemento::Campo:
            VlmEditLabelProps(d, this, id, e->Tipo() == TTipoElemento::Campo, Campos, fuentes_);
            break;
        case TTipoElemento::Figura:
            if (auto f = PedirFigura(this, e->Figura())) d.Editar(id, [&](TElemento& x) { x.SetFigura(*f); });
            break;
        default: break;
    }
}

// Every press records its button, shift state and point, makes the section current and focuses its
// surface. A right press then only opens the popup. A left press either places the pending tool's
// item or picks an item and starts a drag.
void TfrmEditorDeFormato::Presion(TSeccion s, vcl::TMouseButton b, vcl::TShiftState shift, int x, int y) {
    TDocumento& d = Sesion.Documento;
    ultimoBoton_ = b, ultimoShift_ = shift, ultimoX_ = x, ultimoY_ = y;
    d.SetSeccionActual(s);
    if (vcl::TPaintBox* p = Superficie(s); p->CanFocus() && !p->Focused()) p->SetFocus();
    if (b == vcl::mbRight) {
        pmnEditor->Popup(x, y);
        return;
    }
    if (herramienta_ != hNinguna) {
        // The tool is single use: it is cleared before inserting, so the next press selects again.
        const THerramienta h = herramienta_;
        herramienta_ = hNinguna;
        if (h == hCampo) {
            // A new field takes the first header field's name and description when any exist,
            // otherwise empty ones. The label dialog then opens on it at once.
            const bool hay = !Campos.nomEncabezado.empty();
            int id = d.Insertar(s, TTipoElemento::Campo, x, y, hay ? Campos.nomEncabezado[0] : "",
                                hay ? Campos.descEncabezado[0] : "");
            VlmEditLabelProps(d, this, id, true, Campos, fuentes_);
        } else {
            d.Insertar(s, h == hEtiqueta ? TTipoElemento::Texto : h == hImagen ? TTipoElemento::Imagen
                                                                                 : TTipoElemento::Figura,
                       x, y);
        }
        return;
    }
    const TElemento* e = d.ElementoEn(s, x, y);
    // A press on empty space clears the selection and starts no drag.
    if (!e) {
        d.SeleccionarNada();
        return;
    }
    const auto& sel = d.Seleccion();
    const bool elegido = std::find(sel.begin(), sel.end(), e->Id()) != sel.end();
    // Pressing an unselected item selects it alone, and Shift adds to the selection instead.
    // Pressing an already selected item without Shift keeps a multiple selection, so the drag
    // moves all of it.
    if (!elegido || (shift & vcl::ssShift)) d.Seleccionar(e->Id(), (shift & vcl::ssShift) != 0);
    // The drag resizes only when the item was already selected and EnAgarre accepts the point;
    // otherwise it moves. The start point is kept twice: once as the origin and once as the
    // current position.
    arrastre_ = Arrastrando{e->Id(), elegido && EnAgarre(*e, x, y), x, y, x, y};
}

// During a drag only the current point changes; the document is untouched until release, and the
// redraw shows a dashed outline.
void TfrmEditorDeFormato::Arrastre(TSeccion, int x, int y) {
    if (!arrastre_) return;
    arrastre_->x = x, arrastre_->y = y;
    Redibujar();
}

void TfrmEditorDeFormato::Suelta(TSeccion, int x, int y) {
    if (!arrastre_) return;
    // The drag is copied and cleared before the document changes, so the redraw from OnCambio no
    // longer draws the outline.
    const Arrastrando a = *arrastre_;
    arrastre_.reset();
    TDocumento& d = Sesion.Documento;
    const int dx = x - a.x0, dy = y - a.y0;
    // A release where it was pressed changes nothing; the redraw only clears the outline.
    if (dx == 0 && dy == 0) {
        Redibujar();
        return;
    }
    if (a.redimensiona) {
        const TElemento* e = d.Buscar(a.id);
        // A resize keeps the item's corner and adds the drag to its size: a 40 by 12 item dragged
        // by (10, -4) asks for 50 by 8.
        d.SetLimites(a.id, e->Left(), e->Top(), e->Width() + dx, e->Height() + dy);
    } else {
        d.Mover(dx, dy);
    }
}

// Arrow keys move the selection one grid step, or resize it with Shift. Delete removes it. Enter
// opens the properties of a single selected item. Each handled key is zeroed; any other key is
// left alone.
void TfrmEditorDeFormato::Tecla(vcl::WORD& key, vcl::TShiftState shift) {
    TDocumento& d = Sesion.Documento;
    const bool grande = (shift & vcl::ssShift) != 0;
    int dx = 0, dy = 0;
    switch (key) {
        case vcl::VK_LEFT: dx = -kRejilla; break;
        case vcl::VK_RIGHT: dx = kRejilla; break;
        case vcl::VK_UP: dy = -kRejilla; break;
        case vcl::VK_DOWN: dy = kRejilla; break;
        case vcl::VK_DELETE: d.Borrar(); key = 0; return;
        case vcl::VK_RETURN:
            if (d.Seleccion().size() == 1) EditarPropiedades(d.Seleccion()[0]);
            key = 0;
            return;
        default: return;
    }
    key = 0;
    if (grande) d.Redimensionar(dx, dy);
    else d.Mover(dx, dy);
}

// Stacks the three sections top to bottom at the document's design width and sizes the window
// once. It then splits the client width between the sections box and the sample box.
void TfrmEditorDeFormato::Acomodar() {
    const TDocumento& d = Sesion.Documento;
    const int ancho = d.AnchoDiseno();
    int y = 0;
    TAdvSplitter* splitters[] = {splEncabezado, splDetalle};
    for (TSeccion s : kSecciones) {
        const int i = static_cast<int>(s);
        const bool actual = d.SeccionActual() == s;
        titulos_[i]->SetCaption(actual ? std::string("▸ ") + kTitulos[i] + " (sección actual)" : kTitulos[i]);
        // Worked through for a header 40 high with no extra: title at 0, panel at 18 with height
        // max(24, 40) + 4 = 44, splitter at 63 with height 5, and the next title at 69.
        titulos_[i]->SetBounds(0, y, 300, 16);
        y += kTitulo;
        const int alto = d.AltoDiseno(s);
        // The panel is never under 24 plus its frame, even when a splitter drag makes the extra
        // height negative.
        const int panel = std::max(24, alto + altoExtra_[i]) + 4;
        paneles_[i]->SetBounds(0, y, ancho + 4, panel);
        superficies_[i]->SetBounds(2, 2, ancho, alto);
        y += panel;
        if (i < 2) {
            splitters[i]->SetBounds(0, y + 1, ancho + 4, kSeparador - 2);
            y += kSeparador;
        }
    }
    // What each part would take, and the window that holds them all (never narrower than the
    // tool bar), kept to the screen's room: beyond it the boxes scroll.
    const int secciones = ancho + 4 + kBarra, altoSecciones = y + kBarra;
    const int muestra = pbxMuestra->Width() + 8 + kBarra, altoMuestra = pbxMuestra->Height() + 8 + kBarra;
    // The tool bar needs one button width per control plus its edge; the window is never narrower
    // than that.
    const int barra = pnlToolButton->ControlCount() * pnlToolButton->ButtonWidth() + 4;
    Constraints.MinWidth = barra + kMarco;
    Constraints.MinHeight = kArriba + 120 + kEstado + kLeyenda + kMenu;
    // Only before the first show: the window is made large enough for everything and then cut to
    // the screen's work area when that is known.
    if (!medido_) {
        int w = std::max(kMargen + secciones + 24 + muestra + kMargen, barra) + kMarco;
        int h = kArriba + std::max(altoSecciones, kTitulo + altoMuestra) + 8 + kEstado + kLeyenda + kMenu;
        if (const int pantalla = vcl::Screen->WorkAreaWidth(); pantalla > 0) w = std::min(w, pantalla);
        if (const int pantalla = vcl::Screen->WorkAreaHeight(); pantalla > 0) h = std::min(h, pantalla);
        SetBounds(Left(), Top(), w, h);
    }
    // The sections take what they need; the sample what is left, at least two fifths when
    // both do not fit.
    const int cliente = Width() - kMarco, alto = Height() - kLeyenda - kMenu;
    // Worked through: with a client width of 1000, `libre` is 960. With sections of 422 and a
    // sample of 326, both fit whole. With `libre` 500, the sample gets max(78, 200) = 200 and the
    // sections 300.
    const int libre = std::max(0, cliente - 2 * kMargen - 24);
    int anchoMuestra = std::min(muestra, std::max(libre - secciones, libre * 2 / 5));
    const int anchoSecciones = std::max(0, std::min(secciones, libre - anchoMuestra));
    anchoMuestra = std::max(0, std::min(muestra, libre - anchoSecciones));
    // The boxes reach down to the status bar, but never end less than 40 below the sample's title.
    const int abajo = std::max(kArriba + kTitulo + 40, alto - kEstado - 4);
    scrSecciones->SetBounds(kMargen, kArriba, anchoSecciones, abajo - kArriba);
    const int x = kMargen + anchoSecciones + 24;
    lblMuestra->SetBounds(x, kArriba, 320, 16);
    scrMuestra->SetBounds(x, kArriba + kTitulo, anchoMuestra, abajo - kArriba - kTitulo);
    statEditor->SetBounds(0, alto - kEstado, cliente, kEstado);
    pnlToolButton->SetWidth(cliente);
    pnlListas->SetWidth(cliente);
}

// Repaints the sections and the sample, updates the tool marks, status and caption, then lays the
// window out. It returns while the status bar does not yet exist, that is, while the constructor
// has not built everything it touches.
void TfrmEditorDeFormato::Redibujar() {
    if (!statEditor) return;
    const TDocumento& d = Sesion.Documento;
    for (TSeccion s : kSecciones) {
        std::vector<vcl::TTrazo> trazos = DibujarSeccion(d, s, PaginaDeCodigos);
        // While an item of this section is dragged, a dashed rectangle shows where the move or
        // resize would leave it. It is never smaller than kMinimo: a 20 wide item shrunk by 30 is
        // drawn 5 wide.
        if (arrastre_ && d.SeccionDe(arrastre_->id) == s)
            if (const TElemento* e = d.Buscar(arrastre_->id)) {
                const int dx = arrastre_->x - arrastre_->x0, dy = arrastre_->y - arrastre_->y0;
                vcl::TTrazo t;
                t.x = e->Left() + (arrastre_->redimensiona ? 0 : dx);
                t.y = e->Top() + (arrastre_->redimensiona ? 0 : dy);
                t.ancho = std::max(kMinimo, e->Width() + (arrastre_->redimensiona ? dx : 0));
                t.alto = std::max(kMinimo, e->Height() + (arrastre_->redimensiona ? dy : 0));
                t.pluma = 0xC06000;
                t.punteado = true;
                trazos.push_back(t);
            }
        superficies_[static_cast<int>(s)]->SetTrazos(std::move(trazos));
    }
    std::string formato;
    // The sample is printed again only when the format's stored images differ from those last
    // printed, or nothing is printed yet. A drag, which leaves the document as it is, does not
    // print again.
    for (const std::string& pieza : Imagenes(d)) formato += pieza;
    if (formato != impreso_ || lineas_.empty()) {
        lineas_ = LineasDeMuestra(d, Muestra);
        impreso_ = std::move(formato);
    }
    const std::vector<std::string>& lineas = lineas_;
    const int papel = ColumnasDelPapel(d);
    int columnas = papel;
    // The sample is as wide as the paper's columns or its longest line, counted in UTF-8
    // characters, whichever is more.
    for (const auto& l : lineas) columnas = std::max(columnas, static_cast<int>(text::Utf8Length(l)));
    pbxMuestra->SetTrazos(DibujarMuestra(lineas, papel, PaginaDeCodigos));
    pbxMuestra->SetWidth(columnas * kCeldaMuestra + 24);
    pbxMuestra->SetHeight(static_cast<int>(lineas.size()) * kLineaMuestra + 24);
    static const char* const kHerramientas[] = {"Etiqueta", "Campo", "Imagen", "Figura"};
    vcl::TToolButton* herramientas[] = {btnEtiqueta, btnDBEtiqueta, btnImagen, btnFigura};
    // The active tool's button is marked by comparing the tool with the button's index, so the
    // four buttons follow the order of the tool values.
    for (int i = 0; i < 4; ++i)
        herramientas[i]->SetCaption(herramienta_ == i ? std::string("● ") + kHerramientas[i] : kHerramientas[i]);
    std::string estado;
    if (!d.Seleccion().empty())
        if (const TElemento* e = d.Buscar(d.Seleccion().front())) {
            int left = e->Left(), top = e->Top();
            // During a move the status shows where the first selected item would land, not where
            // it is stored.
            if (arrastre_ && !arrastre_->redimensiona)
                left += arrastre_->x - arrastre_->x0, top += arrastre_->y - arrastre_->y0;
            estado = "X: " + std::to_string(left) + " / " + "Y: " + std::to_string(top);
        }
    statEditor->SetSimpleText(estado);
    // The caption adds " - " and the file name when a file is open, and " *" while the change mark
    // is set.
    SetCaption(std::string(kCaption) + (Sesion.Archivo.empty() ? "" : " - " + Sesion.Archivo) +
               (d.Modificado() ? " *" : ""));
    Acomodar();
}

}  // namespace notix::editor
