// The blue form on which one torsor and its sweep are typed.
#pragma once

// True when a torsor was accepted (report open when asked for); false after the zero-torsor end.
bool runDataEntryForm();
