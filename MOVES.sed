s#"help/HelpTopics.h"#"screen/HelpTopic.h"#g
