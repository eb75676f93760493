// The host's side of the dialog library and of the shell's address opener: while any host lives,
// the platform's alerts, modal dialogs and folder dialogs are answered by the current host's
// scripted user (CurrentHost(), see Host::MakeCurrent), palettes are logged in its shell, and every
// web address an add-on opens is recorded in its journal. With no current host, alerts answer 0,
// dialogs are cancelled and addresses are refused.
//
// Host thread only.
#pragma once

#include <string>

#include "DG/Driver.hpp"

namespace host {

// Installed by the first Host made, removed by the last one that goes.
void InstallPlatformUser();
void RemovePlatformUser();

// How a host tells what an alert or a modal dialog showed (UTF-8, for the records): the alert's
// title, texts and non-empty captions; the dialog's title and items with their current texts.
std::string AlertText(const DG::AlertView& alert);
std::string DialogText(const DG::ModalDialogView& dialog);

}  // namespace host
