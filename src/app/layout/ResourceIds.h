#pragma once
// Resource ids of the program, shared by kontekstor.rc and the C++ code.
// Plain #defines only: the resource compiler reads this file too.

// The program icon. Id 1 sorts first, so Explorer shows it as the file's icon.
#define KX_IDI_MAIN 1

// The tree images (menu/TreeImages.h: eight, 16 x 16 at 100 percent) in one
// strip each for 16, 20, 24 and 32 pixels (8 x 16 by 16 pixels, ...), 24-bit;
// magenta (255, 0, 255) marks the transparent pixels (load them masked).
#define KX_IDB_TREE_IMAGES 101
#define KX_IDB_TREE_IMAGES_20 102
#define KX_IDB_TREE_IMAGES_24 103
#define KX_IDB_TREE_IMAGES_32 104
#define KX_TREE_IMAGE_MASK_RED 255
#define KX_TREE_IMAGE_MASK_GREEN 0
#define KX_TREE_IMAGE_MASK_BLUE 255
