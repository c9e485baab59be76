// Hands the program layout the variables service's parts of a layout: the mail-merge settings, the
// variables and the program-wide counters A to D; and the zoom thread the copy of them its paints read.
#pragma once

// Installs the program layout's hooks; called once at start-up (and by tests that read layouts).
void RegisterLayoutDienste();
