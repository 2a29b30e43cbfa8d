#pragma once
// The car file's keys kept by calibration: the calibration map's points and layers, the injector
// factors, the RPM-dependence map and the lambda corrector. Until the others are built, their keys
// stay in the file as they were read, and each call says once that it is not built.
namespace calibration {

// The map's points from the loaded key lists: a stored point count other than the map's gives a
// default grid instead; the layers too while no controller is linked.
void CLB_Read_Points();
void CLB_Read_MAP_Layers();
// The map's points into the opened key lists, at their end in point order; keys of points above
// the count go. Then the layers, a key per cell that is not empty.
void CLB_Write_Points();
void CLB_Write_MAP_Layers();
void ADJ_Read_Factors();
void ADJ_Write_Factors();
void Depend_Read_Keys();
void Depend_Write_Keys();
// The lambda corrector's three words: a key that holds no 16-bit number leaves its word. Written
// after the window, when shown, has put its settings into the words.
void Lambda_Read_Keys();
void Lambda_Write_Keys();
// Whether the car file keeps the corrector's words follows the controller's features, which a
// load without a link applies only after it has read the file's identity. So a load holds the
// file's words and they are taken once the features allow the corrector; until then the words
// stay as they were.
void Lambda_Hold_Keys();
void Lambda_Take_Held_Words();
// The lambda corrector's factory words for the mode the words are in.
void Lambda_Default_Words();

} // namespace calibration
