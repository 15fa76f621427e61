// Action lists: shortcuts, enabled state and the tool buttons linked to an action.
#include "platform/2_vcl/actions.h"

#include <gtest/gtest.h>

#include "platform/2_vcl/form.h"

namespace {

TEST(Actions, AShortcutExecutesItsEnabledActionAndALinkedButtonFollowsIt) {
    vcl::TForm form(nullptr);
    auto* bar = vcl::NewControl<vcl::TToolBar>(&form, "ToolBar1");
    auto* boton = vcl::NewControl<vcl::TToolButton>(bar, "tbtnAgregar");
    // The list is created with the form as its owner and is never deleted here; FindComponent
    // below reaches its actions through the form.
    auto* lista = new vcl::TActionList(&form);
    int nuevos = 0, borrados = 0;
    // After the name and caption come the image index, the key and the shift state; the linked
    // button takes the caption as its hint and the index as its image.
    vcl::TAction* nuevo = lista->Add("actNuevo", "Agregar reporte", 0, vcl::VK_INSERT, vcl::ssAlt);
    vcl::TAction* borrar = lista->Add("actEliminar", "Eliminar reporte", 2, vcl::VK_DELETE, vcl::ssAlt);
    nuevo->OnExecute = [&](vcl::TObject*) { ++nuevos; };
    borrar->OnExecute = [&](vcl::TObject*) { ++borrados; };
    nuevo->LinkButton(boton);
    EXPECT_EQ(boton->Hint(), "Agregar reporte");
    EXPECT_EQ(boton->ImageIndex(), 0);
    EXPECT_EQ(form.FindComponent("actNuevo"), nuevo) << "owned by the form, as a designer places it";

    struct Case { vcl::WORD key; vcl::TShiftState shift; bool taken; const char* why; };
    const Case kKeys[] = {
        {vcl::VK_INSERT, vcl::ssAlt, true, "Alt+Insert"},
        {vcl::VK_INSERT, vcl::ssNone, false, "Insert alone is no shortcut"},
        {vcl::VK_DELETE, vcl::ssAlt, true, "Alt+Delete"},
        {vcl::VK_DELETE, vcl::ssAlt | vcl::ssCtrl, false, "another shift state"},
    };
    // IsShortCut reports whether an action took the key, and when it did it zeroes the caller's
    // key, so each case copies the key first and checks both effects.
    for (const auto& c : kKeys) {
        vcl::WORD key = c.key;
        EXPECT_EQ(lista->IsShortCut(key, c.shift), c.taken) << c.why;
        EXPECT_EQ(key == 0, c.taken) << c.why;
    }
    // Each of the two matching cases ran its action once through OnExecute, and the two
    // non-matching cases ran nothing.
    EXPECT_EQ(nuevos, 1);
    EXPECT_EQ(borrados, 1);

    boton->Click();
    EXPECT_EQ(nuevos, 2) << "the button executes the action";
    nuevo->SetEnabled(false);
    EXPECT_FALSE(boton->Enabled());
    vcl::WORD key = vcl::VK_INSERT;
    EXPECT_FALSE(lista->IsShortCut(key, vcl::ssAlt)) << "a disabled action takes no key";
    // Execute on a disabled action returns false and leaves OnExecute unrun, so the count stays at
    // 2.
    EXPECT_FALSE(nuevo->Execute());
    EXPECT_EQ(nuevos, 2);

    // Because the button is deleted before the action is re-enabled, SetEnabled must not reach the
    // destroyed button.
    delete boton;  // a button destroyed first is forgotten by its action
    nuevo->SetEnabled(true);
    // The action is deleted directly, not through the list, and must still drop out of it, so
    // Alt+Delete is no longer taken.
    delete borrar;
    key = vcl::VK_DELETE;
    EXPECT_FALSE(lista->IsShortCut(key, vcl::ssAlt)) << "a destroyed action leaves the list";
}

}  // namespace
