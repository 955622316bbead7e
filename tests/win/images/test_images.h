// The pictures the Windows tests load from their own resources.
#ifndef VELMORA_TEST_IMAGES_H
#define VELMORA_TEST_IMAGES_H

// 37 x 23, the colours of make_test_images.py's colour(); also under the name TESTPICTURE.
#define IDB_TEST_PICTURE 901
// The same size in 8 bits, the colours of palette_colour().
#define IDB_TEST_PICTURE_8BIT 902
// 32 x 32: blue with a yellow cross.
#define IDI_TEST_CROSS 903
// 16 x 16 in black and white.
#define IDI_TEST_CHECKERS 904

#endif
