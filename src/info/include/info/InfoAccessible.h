#pragma once

// The info panel as a screen reader meets it: named, with the lines it shows,
// in order and a line each, as its text.
void InstallInfoAccessibility();
