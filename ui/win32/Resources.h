// Numbers of the program's resources, read by the resource compiler as well as the code.
#pragma once

// The program's icon: the Linux edition's drawing at 16, 24, 32, 48 and 256 pixels.
#define PROGRAM_ICON 1
