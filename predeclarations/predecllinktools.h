#pragma once
// Registers the openers of the pre-declaration window's tools built here:
// the DİİB check, the links to the declaration product's file, invoice and
// receipt with their unlink commands, the line matching against the linked
// file's items and the removal of an invoice from a registered export
// declaration.

void registerPreDeclarationLinkTools();
