#pragma once
// Compares the target's flash with the image.

#include "programming/ui/CompareForm.h"

namespace vortan {

class TVerifyAvr : public CompareForm {
    Q_OBJECT

  public:
    TVerifyAvr(AppState& State, QWidget* Parent = nullptr);

  protected:
    void showEvent(QShowEvent* E) override;
    void Start(AvrJob& J, Progress& P) override;
};

} // namespace vortan
