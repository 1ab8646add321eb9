// CompLabelDblClick: writes the template sample.inf beside the installer.
#include "app/main_form.h"
#include "app/sample_template.h"
#include "sys/profile_writer.h"
#include "ui/dialogs.h"

void TForm1::CompLabelDblClick() {
  // sample.inf goes into the installer's own folder, beside setup.inf, so renaming it replaces the
  // file the wizard reads.
  ProfileWriter writer(SourceFolderPath() + "sample.inf");
  for (const TemplateEntry& entry : kSampleTemplate)
    writer.WriteString(entry.section, entry.name, entry.value);
  ui::MessageDlg("Rename sample.inf to setup.inf", ui::TMsgDlgType::mtCustom, ui::mbOK);
}
