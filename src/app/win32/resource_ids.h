/* Resource ids shared by the resource script and the code (plain C for windres). */
#pragma once
#define K524_ICON_APP 1
#define K524_MANIFEST 1
