#pragma once
// The frame that the verify and read-back windows share: status line, start button, bar, OK.

class QDialog;
class QLabel;
class QProgressBar;
class QPushButton;

namespace vortan {

// Builds the controls into W and hands them back; OK closes W.
void BuildCompareForm(QDialog& W, QLabel*& LInfo, QPushButton*& StartVerify, QProgressBar*& VerifyBar,
                      QPushButton*& BtnOK);

} // namespace vortan
