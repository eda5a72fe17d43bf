// The text screen on which the zoom factor is raised and lowered.
#pragma once

void runZoomDialog();
