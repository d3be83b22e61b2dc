s#"help/HelpTopics.h"#"screen/HelpTopic.h"#g
s#"shell/Program.h"#"program/Program.h"#g
s#"shell/ProgramEnd.h"#"screen/platform/ProgramEnd.h"#g
s#"shell/ErrorHandler.h"#"screen/ErrorHandling.h"#g
s#"composition/PhraseCodes.h"#"screen/PhraseCodes.h"#g
s#"settings/Settings.h"#"data/Settings.h"#g
s#"settings/SettingsSchema.h"#"data/SettingsSchema.h"#g
