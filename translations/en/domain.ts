<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>rz::DomainError</name>
    <message>
        <source>至少完成 2 个番茄才能提交复盘。</source>
        <translation>Complete at least 2 pomodoros before submitting your review.</translation>
    </message>
</context>
<context>
    <name>rz::FocusSessions</name>
    <message>
        <source>提前完成（未达奖励阈值）</source>
        <translation>Finished early (below the reward threshold)</translation>
    </message>
</context>
<context>
    <name>rz::HabitatView</name>
    <message>
        <source>宠物家园</source>
        <translation>Pet Garden</translation>
    </message>
    <message>
        <source>%1（%2）</source>
        <extracomment>A pet in the garden and its stage</extracomment>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>%1，已选中</source>
        <translation>%1, selected</translation>
    </message>
    <message>
        <source>、</source>
        <extracomment>Between the pets of a list</extracomment>
        <translation>, </translation>
    </message>
    <message>
        <source>家园里还没有宠物。</source>
        <translation>No pets in the garden yet.</translation>
    </message>
    <message>
        <source>家园里的宠物：%1</source>
        <translation>Pets in the garden: %1</translation>
    </message>
</context>
<context>
    <name>rz::PetGrowth</name>
    <message>
        <source>蛋形态</source>
        <translation>Egg</translation>
    </message>
    <message>
        <source>蛋</source>
        <comment>growth stage</comment>
        <translation>Egg</translation>
    </message>
    <message>
        <source>第%1阶段</source>
        <comment>growth stage</comment>
        <translation>Stage %1</translation>
    </message>
</context>
<context>
    <name>rz::SpeciesCatalog</name>
    <message>
        <source>小火鸡</source>
        <translation>Ember Chick</translation>
    </message>
    <message>
        <source>火</source>
        <translation>Fire</translation>
    </message>
    <message>
        <source>生于暖阳之中的火系雏鸟，历经三态成长，从稚嫩幼鸟蜕为火焰化身。幼雏羽翼未丰，周身萦绕暖意；成长后羽生火纹，振翅洒落星火，热心守护同伴；终态羽翼燃焰，羽冠如火，情绪牵动火势强弱。它的火焰随羁绊愈发强盛，觉醒烈焰之心后，大幅增强火系招式威力，弱化水系招式的克制效果。</source>
        <translation>A fire chick born of warm sunlight that grows from a downy hatchling into living flame. The chick is still unfledged but always warm; grown, its feathers bear fiery markings, and it scatters sparks as it guards its friends; at its peak its wings and crest blaze with its mood. Its fire grows with your bond: once its Blazing Heart awakens, its fire moves hit far harder and water moves hurt it less.</translation>
    </message>
    <message>
        <source>叶草精灵</source>
        <translation>Leaf Sprite</translation>
    </message>
    <message>
        <source>草</source>
        <translation>Grass</translation>
    </message>
    <message>
        <source>栖于森林深处的草系精灵，历经三段形态，从稚嫩嫩芽蜕变为自然守护者。幼芽蕴生微光生机；化形叶羽精后生透明蝶翼，林间翩飞可复苏枯木花草；终成花羽仙后，花翼圣洁，光环能净化污浊，歌声可治愈大地生灵。它与自然共生，羁绊越深羽翼越亮，觉醒繁花庇佑，草系招式附带治愈，还可为同伴抵御负面状态。</source>
        <translation>A grass sprite of the deep forest that grows from a tender sprout into a guardian of nature. The sprout glows with new life; as a Leafwing it flutters on clear butterfly wings, reviving withered plants; as a Bloom Fairy its halo cleanses the tainted and its song heals the land. The deeper your bond, the brighter its wings: once Blossom&apos;s Blessing awakens, its grass moves heal and it shields friends from harmful effects.</translation>
    </message>
    <message>
        <source>光羽兽</source>
        <translation>Lumewing</translation>
    </message>
    <message>
        <source>光</source>
        <translation>Light</translation>
    </message>
    <message>
        <source>诞生于星光的光属性生灵，历经三段形态逐步成长蜕变。幼兔羽翼稚嫩，可借微光安抚同伴；进阶后羽翼流光，夜空穿行洒落星尘，净化阴霾；终态独角汇聚星光，圣翼蔽空，周身金芒象征希望。它的光芒随羁绊愈发璀璨，觉醒圣翼之魂后，大幅提升光系招式威力，还可免疫所有黑暗类异常状态。</source>
        <translation>A creature of light born from starlight that grows through three forms. The young bunny&apos;s soft glow soothes its friends; later it streams across the night sky, scattering stardust that clears the gloom; at its peak its horn gathers starlight and its golden glow stands for hope. Its light grows with your bond: once its Holy Wing Soul awakens, its light moves grow much stronger and no dark status can touch it.</translation>
    </message>
    <message>
        <source>冰晶龙</source>
        <translation>Frost Drake</translation>
    </message>
    <message>
        <source>冰</source>
        <translation>Ice</translation>
    </message>
    <message>
        <source>万年冰原诞生的冰系龙族，三段形态从懵懂幼龙蜕变为冰雪霸主。幼龙凝起清冽寒气；霜翼冰龙振翅卷起寒风，冰晶落处水面成冰；极寒龙王身披冰棱铠甲，吐息可冻结海洋。其力量与极寒之心共鸣，羁绊越深寒气越纯，觉醒「极寒之心」后，冰招带冻结效果，且免疫火系灼烧。</source>
        <translation>An ice dragon of the ageless frozen plains that grows from a curious hatchling into a lord of ice and snow. The hatchling breathes a crisp chill; as a Frostwing its wingbeats raise icy winds that freeze the water; as the Glacier King it wears icicle armor and its breath can freeze the sea. The deeper your bond, the purer its cold: once its Frozen Heart awakens, its ice moves can freeze foes and fire cannot burn it.</translation>
    </message>
    <message>
        <source>岩石怪</source>
        <translation>Rockling</translation>
    </message>
    <message>
        <source>岩石</source>
        <translation>Rock</translation>
    </message>
    <message>
        <source>诞生于矿洞深处的岩石生灵，历经三段形态，从普通石堆蜕变为宝石魔像。幼时渺小怯懦，仅以碎石为饰；成长后身躯岩化，凝出晶核，化身矿洞守护者；终态覆岩铠、嵌宝晶，借大地之力浮空，可操控土石。自身力量与水晶羁绊相融，羁绊越深光华越盛，觉醒晶核增幅，大幅强化岩系招式，还能免疫所有控制效果。</source>
        <translation>A rock creature born deep in a mine that grows from a pile of stones into a gem golem. When young it is small and timid, dressed in pebbles; grown, it forms a crystal core and guards the mine; at its peak, clad in gem-set rock armor, it floats on the earth&apos;s power and shapes stone at will. Its crystals shine brighter with your bond: once its Core Surge awakens, its rock moves grow much stronger and nothing can control it.</translation>
    </message>
    <message>
        <source>暗影猫</source>
        <translation>Shadow Cat</translation>
    </message>
    <message>
        <source>恶</source>
        <translation>Dark</translation>
    </message>
    <message>
        <source>栖身永夜森林的暗影猫科生灵，历经三段形态，从隐秘幼兽蜕变为暗夜主宰。幼猫隐于暗处，仅眼眸泛光；成长后身形矫健，借黑雾隐匿行踪；终态身披暗紫皮毛，荧光纹路流转，可操控阴影虚实穿梭。它与阴影共鸣共生，羁绊越深纹路越亮，觉醒暗影庇护，可隐匿身形，免疫所有先制招式伤害。</source>
        <translation>A shadow cat of the forest of endless night that grows from a secretive kitten into a ruler of the dark. The kitten hides in the shadows, only its eyes aglow; grown, it slips away into black mist; at its peak its dark purple coat glows with shifting patterns as it walks through shadows. The deeper your bond, the brighter its markings: once Shadow&apos;s Shelter awakens, it can vanish from sight and priority moves cannot harm it.</translation>
    </message>
    <message>
        <source>水滴兽</source>
        <translation>Droplet</translation>
    </message>
    <message>
        <source>水</source>
        <translation>Water</translation>
    </message>
    <message>
        <source>诞生于纯净水源的水系生灵，历经三段形态，从一滴水珠蜕变为海洋之龙。幼态圆润软萌，轻跃水面萦绕清润水汽；成长后化为透明水躯，伴气泡游弋水中，可化水流穿梭缝隙；终化身水鳞圣龙，鳞甲晶莹剔透，能操控潮汐海浪，是守护世间水源、兼具温柔与力量的神圣存在。</source>
        <translation>A water creature born of a pure spring that grows from a single droplet into a dragon of the sea. When young it is round and squishy, hopping over the water in a cool mist; grown, its clear body swims among bubbles and flows through the narrowest cracks; at last it becomes a sacred dragon with crystal scales that commands tides and waves, guarding the world&apos;s waters with gentle might.</translation>
    </message>
    <message>
        <source>炎魔狮</source>
        <translation>Blaze Lion</translation>
    </message>
    <message>
        <source>诞生于火山岩浆的火系狮形生灵，历经三态成长，从懵懂幼狮蜕变为烈焰王者。幼狮周身萦绕暖焰，活泼爱玩；成年后体魄威严，鬃毛燃焰，气场慑人；终态生火焰羽翼，鬃毛似熔岩奔涌，咆哮便可掀起火浪。其力量随羁绊共鸣升温，觉醒焚天之心，火系招式附带灼烧，还可豁免水系招式的克制。</source>
        <translation>A fiery lion born of volcanic magma that grows from a playful cub into a king of flames. The cub is lively and wrapped in warm flames; grown, it is majestic, with a burning mane and an awe-inspiring presence; at its peak it sprouts wings of fire, its mane flows like lava and its roar sends out waves of flame. Its power heats up with your bond: once its Skyburner Heart awakens, its fire moves burn and water moves lose their edge against it.</translation>
    </message>
    <message>
        <source>雷电子</source>
        <translation>Zapling</translation>
    </message>
    <message>
        <source>电</source>
        <translation>Electric</translation>
    </message>
    <message>
        <source>生于雷云间的电属性生灵，历经三段形态，从微小电核蜕变为雷霆巨龙。幼态光球暗藏电流，性情温顺；成长后生出四肢，周身电光跃动，偏爱在雷雨天嬉戏；终化雷翼电龙，振翅便可召来雷暴，引九天惊雷破云。它凭雷霆之心积蓄力量，羁绊越深电光越盛，大幅强化电系招式，且完全免疫麻痹状态。</source>
        <translation>An electric creature born among thunderclouds that grows from a tiny spark into a mighty thunder dragon. The young orb of light hides a current but is gentle by nature; grown, it sprouts limbs crackling with sparks and loves to play in thunderstorms; at last it becomes a thunder-winged dragon whose wingbeats summon storms and lightning. Its Thunder Heart charges with your bond: its electric moves grow much stronger, and it is immune to paralysis.</translation>
    </message>
    <message>
        <source>风翼鸟</source>
        <translation>Breezewing</translation>
    </message>
    <message>
        <source>风</source>
        <translation>Wind</translation>
    </message>
    <message>
        <source>生于高空云层的飞行系神鸟，历经三段形态蜕变成长。幼时是云端圆润雏鸟，羽翼未丰，仅能借气流短暂滑翔；成长后羽翼洁白舒展，凌空悄无声息，所过之处风息平和；终进化为风羽天鹄，身姿优雅，振翅便可卷起疾风，伴云絮翱翔天际，可穿破雷暴乘风直上，是天空自由与极速的象征。</source>
        <translation>A sacred bird born high among the clouds that grows through three forms. The young bird is a round chick of the clouds, unfledged and able only to glide briefly on the breeze; grown, it soars on pure white wings in silence, calming the winds it passes; at last it becomes the graceful Windplume Swan, whipping up gales as it rises through storms. It is the sky&apos;s symbol of freedom and speed.</translation>
    </message>
</context>
<context>
    <name>rz::UnitController</name>
    <message>
        <source>蛋</source>
        <translation>Egg</translation>
    </message>
    <message>
        <source>一阶段</source>
        <translation>Stage 1</translation>
    </message>
    <message>
        <source>二阶段</source>
        <translation>Stage 2</translation>
    </message>
    <message>
        <source>三阶段</source>
        <translation>Stage 3</translation>
    </message>
</context>
<context>
    <name>rz::mapeditor::MapEditorWindow</name>
    <message>
        <source>Rororoz 地图编辑器</source>
        <translation>Rororoz Map Editor</translation>
    </message>
    <message>
        <source>地图</source>
        <translation>Map</translation>
    </message>
    <message>
        <source>导入</source>
        <translation>Import</translation>
    </message>
    <message>
        <source>导出</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>绘制</source>
        <translation>Draw</translation>
    </message>
    <message>
        <source>擦除</source>
        <translation>Erase</translation>
    </message>
    <message>
        <source>重置</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>状态</source>
        <translation>Status</translation>
    </message>
    <message numerus="yes">
        <source>%n 个障碍物; %1</source>
        <translation>
            <numerusform>%n obstacle; %1</numerusform>
            <numerusform>%n obstacles; %1</numerusform>
        </translation>
    </message>
    <message>
        <source>当前模式</source>
        <translation>Current mode</translation>
    </message>
    <message>
        <source>模式: %1 | 缩放: %2</source>
        <extracomment>The status line: the mode (a button&apos;s name) and the zoom factor</extracomment>
        <translation>Mode: %1 | Zoom: %2</translation>
    </message>
    <message>
        <source>格子 %1,%2: %3; %4</source>
        <extracomment>The keyboard cursor&apos;s cell (row, column), whether it is blocked, and the status line</extracomment>
        <translation>Cell %1,%2: %3; %4</translation>
    </message>
    <message>
        <source>障碍</source>
        <translation>blocked</translation>
    </message>
    <message>
        <source>空地</source>
        <translation>free</translation>
    </message>
    <message>
        <source>已重置: 所有格子已清空</source>
        <translation>Reset: all cells cleared</translation>
    </message>
    <message>
        <source>导入失败</source>
        <comment>dialog title</comment>
        <translation>Import Failed</translation>
    </message>
    <message>
        <source>错误信息</source>
        <translation>Error message</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>导入失败</source>
        <comment>status line</comment>
        <translation>Import failed</translation>
    </message>
    <message>
        <source>JSON 文件 (*.json)</source>
        <translation>JSON files (*.json)</translation>
    </message>
    <message>
        <source>保存地图数据文件</source>
        <translation>Save Map Data File</translation>
    </message>
</context>
<context>
    <name>rz::mapeditor::MapFile</name>
    <message>
        <source>JSON 解析错误: %1
行号: %2</source>
        <translation>JSON parse error: %1
Line: %2</translation>
    </message>
    <message numerus="yes">
        <source>导入成功: %n 个障碍物 (%1 个超出范围已忽略)</source>
        <translation>
            <numerusform>Imported %n obstacle (%1 out of range, ignored)</numerusform>
            <numerusform>Imported %n obstacles (%1 out of range, ignored)</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>导入成功: %n 个障碍物</source>
        <translation>
            <numerusform>Imported %n obstacle</numerusform>
            <numerusform>Imported %n obstacles</numerusform>
        </translation>
    </message>
    <message>
        <source>文件不存在: %1</source>
        <translation>File not found: %1</translation>
    </message>
    <message>
        <source>无法打开文件: %1</source>
        <translation>Cannot open file: %1</translation>
    </message>
    <message>
        <source>无法读取文件: %1</source>
        <translation>Cannot read file: %1</translation>
    </message>
    <message>
        <source>文件过大: %1 (上限 %2 MiB)</source>
        <translation>File too large: %1 (limit %2 MiB)</translation>
    </message>
    <message>
        <source>数据格式错误:
%1</source>
        <translation>Invalid map data:
%1</translation>
    </message>
    <message>
        <source>数据必须是 JSON 对象</source>
        <translation>The data must be a JSON object</translation>
    </message>
    <message>
        <source>缺少 &apos;%1&apos; 字段</source>
        <translation>Missing field &apos;%1&apos;</translation>
    </message>
    <message>
        <source>&apos;rows&apos; 必须是整数</source>
        <translation>&apos;rows&apos; must be an integer</translation>
    </message>
    <message>
        <source>&apos;cols&apos; 必须是整数</source>
        <translation>&apos;cols&apos; must be an integer</translation>
    </message>
    <message>
        <source>&apos;blocked_cells&apos; 必须是数组</source>
        <translation>&apos;blocked_cells&apos; must be an array</translation>
    </message>
    <message>
        <source>行数不匹配: 期望 %1, 实际 %2</source>
        <translation>Row count mismatch: expected %1, got %2</translation>
    </message>
    <message>
        <source>列数不匹配: 期望 %1, 实际 %2</source>
        <translation>Column count mismatch: expected %1, got %2</translation>
    </message>
    <message>
        <source>blocked_cells[%1] 必须是数组</source>
        <translation>blocked_cells[%1] must be an array</translation>
    </message>
    <message>
        <source>blocked_cells[%1] 必须包含 2 个元素 [row, col]</source>
        <translation>blocked_cells[%1] must have 2 elements [row, col]</translation>
    </message>
    <message>
        <source>blocked_cells[%1][0] (row) 必须是整数</source>
        <translation>blocked_cells[%1][0] (row) must be an integer</translation>
    </message>
    <message>
        <source>blocked_cells[%1][1] (col) 必须是整数</source>
        <translation>blocked_cells[%1][1] (col) must be an integer</translation>
    </message>
    <message>
        <source>无法创建文件: %1</source>
        <translation>Cannot create file: %1</translation>
    </message>
    <message>
        <source>导出成功: %1</source>
        <translation>Exported %1</translation>
    </message>
</context>
</TS>
