// The tables of the most used simplified and traditional characters, and a text's share.
#include "CommonCharacters.h"

#include "Escape.h"

#include <algorithm>
#include <bitset>

namespace codec {
namespace {

// These bounds span U+4E00 through U+9FFF, so the bitset holds 0x5200 bits, one per character.
constexpr char16_t kFirstIdeograph = 0x4E00;
constexpr char16_t kLastIdeograph = 0x9FFF;

// The most used characters, by frequency of use, as simplified text writes them.
const char16_t kSimplified[] =
    u"的一是不了在人有我他这个们中来上大为和国地到以说时要就出会可也你对生能而子那得于着下自之"
    u"年过发后作里用道行所然家种事成方多经么去法学如都同现当没动面起看定天分还进好小部其些主样"
    u"理心她本前开但因只从想实日军者意无力它与长把机十民第公此已工使情明性知全三又关点正业外将"
    u"两高间由问很最重并物手应战向头文体政美相见被利什二等产或新己制身果加西斯月话合回特代内信"
    u"表化老给世位次度门任常先海通教儿原东声提立及比员解水名真论处走义各入几口认条平系气题活尔"
    u"更别打女变四神总何电数安少报才结反受目太量再感建务做接必场件计管期市直德资命山金指克许统"
    u"区保至队形社便空决治展马科司五基眼书非则听白却界达光放强即像难且权思王象完设式色路记南品"
    u"住告类求据程北边死张该交规万取拉格望觉术领共确传师观清今切院让识候带导争运笑飞风步改收根"
    u"干造言联持组每济车亲极林服快办议往元英士证近失转夫令准布始怎呢存未远叫台单影具罗字爱击流"
    u"备兵连调深商算质团集百需价花党华城石级整府离况亚请技际约示复病息究线似官火断精满支视消越"
    u"器容照须九增研写称企八功吗包片史委乎查轻易早曾除农找装广显吧阿李标谈吃图念六引历首医局突"
    u"专费号尽另周较注语仅考落青随选列武红响虽推势参希古众构房半节土投某案黑维革划敌致陈律足态"
    u"护七兴派孩验责营星够章音跟志底站严巴例防族供效续施留讲型料终答紧黄绝奇察母京段依批群项故"
    u"按河米围江织害斗双境客纪采举杀攻父苏密低朝友诉止细愿千值仍男钱破网热助倒育属坐帝限船脸职"
    u"速刻乐否刚威毛状率甚独球般普怕弹校苦创假久错承印晚兰试股拿脑预谁益阳若哪微尼继送急血惊伤"
    u"素药适波夜省初喜卫源食险待述陆习置居劳财环排福纳欢雷警获模充负云停木游龙树疑层冷洲冲射略"
    u"范竟句室异激汉村哈策演简卡罪判担州静退既衣您宗积余痛检差富灵协角占配征修皮挥胜降阶审沉坚"
    u"善妈刘读啊超免压银买皇养伊怀执副乱抗犯追帮宣佛岁航优怪香著田铁控税左右份穿艺背阵草脚概恶"
    u"块顿敢守酒岛托央户烈洋哥索胡款靠评版宝座释景顾弟登货互付伯慢欧换闻危忙核暗姐介坏讨丽良序"
    u"升监临亮露永呼味野架域沙掉括舰鱼杂误湾吉减编楚肯测败屋跑梦散温困剑渐封救贵枪缺楼县尚毫移"
    u"娘朋画班智亦耳恩短掌恐遗固席松秘谢鲁遇康虑幸均销钟诗藏赶剧票损忽巨炮旧端探湖录叶春乡附吸"
    u"予礼港雨呀板庭妇归睛饭额含顺输摇招婚脱补谓督毒油疗旅泽材灭逐莫笔亡鲜词圣择寻厂睡博勒烟授"
    u"诺伦岸奥唐卖俄炸载洛健堂旁宫喝借君禁阴园谋宋避抓荣姑孙逃牙束跳顶玉镇雪午练迫爷篇肉嘴馆遍"
    u"凡础洞卷坦牛宁纸诸训私庄祖丝翻暴森塔默握戏隐熟骨访弱蒙歌店鬼软典欲萨伙遭盘爸扩盖弄雄稳忘"
    u"亿刺拥徒姆杨齐赛趣曲刀床迎冰虚玩析窗醒妻透购替塞努休虎扬途侵刑绿兄迅套贸毕唯谷轮库迹尤竞"
    u"街促延震弃甲伟麻川申缓潜闪售灯针哲络抵朱埃抱鼓植纯夏忍页杰筑折郑贝尊吴秀混臣雅振染盛怒舞"
    u"圆搞狂措姓残秋培迷诚宽宇猛摆梅毁伸摩盟末乃悲拍丁赵硬麦蒋操耶阻订彩抽赞魔纷沿喊违妹浪汇币"
    u"丰蓝殊献桌啦瓦援译夺汽烧距裁偏符勇触课敬哭懂墙袭召罚侠厅拜巧侧韩冒债曼融惯享戴童犹乘挂奖"
    u"绍厚纵障讯涉彻刊丈爆乌役描洗玛患妙镜唱烦签仙彼症仿倾牌陷鸟轰咱菜闭奋庆撤泪茶疾缘播朗杜奶"
    u"季丹狗尾仪偷奔珠虫驻孔宜艾桥淡翼恨繁寒伴叹旦愈潮粮缩罢聚径恰挑袋灰捕徐珍幕映裂泰隔启尖忠"
    u"累炎暂估泛荒偿横拒瑞忆孤鼻闹羊呆厉衡胞零穷舍码婆魂灾洪腿胆津俗辩胸晓劲贫仁偶辑邦恢赖圈摸"
    u"仰润堆碰艇稍迟辆废净凶署壁御奉旋冬矿抬蛋晨伏吹鸡倍糊秦盾杯租骑乏隆诊奴摄丧污渡旗甘耐凭扎"
    u"抢绪粗肩梁幻菲皆碎宙叔岩荡综爬荷悉蒂返井壮薄悄扫敏碍殖详迪矛霍允幅撒剩凯颗骂赏液番箱贴漫"
    u"酸郎腰舒眉忧浮辛恋餐吓挺励辞艘键伍峰尺昨黎辈贯侦滑券崇扰宪绕趋慈乔阅汗枝拖墨胁插箭腊粉泥"
    u"氏彭拔骗凤慧媒佩愤扑龄驱惜豪掩兼跃尸肃帕驶堡届欣惠册储飘桑闲惨洁踪勃宾频仇磨递邪撞拟滚奏"
    u"巡颜剂绩贡疯坡瞧截燃焦殿伪柳锁逼颇昏劝呈搜勤戒驾漂饮曹朵仔柔俩孟腐幼践籍牧凉牲佳娜浓芳稿"
    u"竹腹跌逻垂遵脉貌柏狱猜怜惑陶兽帐饰贷昌叙躺钢沟寄扶铺邓寿惧询汤盗肥尝匆辉奈扣廷澳嘛董迁凝"
    u"慰厌脏腾幽怨鞋丢埋泉涌辖躲晋紫艰魏吾慌祝邮吐狠鉴曰械咬邻赤挤弯椅陪割揭韦悟聪雾锋梯猫祥阔"
    u"誉筹丛牵鸣沈阁穆屈旨袖猎臂蛇贺柱抛鼠瑟戈牢逊迈欺吨琴衰瓶恼燕仲诱狼池疼卢仗冠粒遥吕玄尘冯";

// The traditional forms of the common characters whose simplified forms differ.
const char16_t kTraditional[] =
    u"這個們為來國說時會對過發後裡裏經動現麼開學樣還沒種實長兩問關點見從進當機兒給話將頭邊讓應"
    u"無間電數體東書門車產軍業隊義處萬與氣愛認識並條變張結總觀帶場樂難論師聽覺運辦報戰風轉飛馬"
    u"廣區聲術級員錢紅顯樓寫讀語講請誰謝記許設計議證試該調談課訴詞親視歲鄉龍鳥魚聞鬧陽陰陳際階"
    u"頁題須顧頓領顏飯館駕驗騎雞黃齊遠達選連遲適遞鐘鐵銀錯華單賣買寶寧層幫庫異彈歸錄徹憶懷態惡"
    u"懸驚慣戶撲執擴揚擾護擔擁擇掛擋揮損換據擲搖敵斷舊曉殺權楊構標樹橋檢歡殘畢漢湯溝濟淺測濃漲"
    u"溫灣滿滅燈靈爐煙熱爺猶獨獅獵環畫療皺蓋盤著礦碼礎確離積稱穩窮競筆築類緊紀約紙線練組細終統"
    u"繼續維綠網羅罰聯職勝腦臉節藝蘇藥獲雖蝦補裝規覽觸訂訓訪評詩誤謀謂貝負貢財責賢敗貨質販貪購"
    u"貫貴費賀資趙趕趨躍輪軟輕較輛輩遼邁違郵鄰醬釋鎖鍵閉閒悶陣陸險隨隱霧頂項順預頻飲餓驅罵鳴麥"
    u"齒嗎媽們愛幾乾幹於髮麵聽頭聲覺傳麗壓劉備傷僅價億優兇兌內兩冊劃劍勞勢勵區協卻厲參雙號嚇嚴"
    u"團園圍圖圓壞壯夢夥奪奮婦孫寢專尋導屆屬岡島峽巖帥師帳幣廠廢廳廟彎徑從復徵徹慶憂懼戲戰擊擬"
    u"據攝敗斃昇曆書會朧東條棄槍樂標機殼毀氣決沖況淚淨減湊滅滾漁潔澤濁濕災為烏無煉爭牆獎瑪產畝"
    u"異療發盜盡監眾睜礙禮禍禪積穌窯竊競筆範簡糧糾紐純紛紡紹終絕絲綁綜緒緣縣縮繁纏缺罷羨義習聖"
    u"聯肅腸膚膽臟興舉艙艦蒼蔣薦蘭處虛蟲蠻衛衝襲補裡複親覽訊託訝詐詢該詳誇誌誕誘誠誓誕誰課諸謙"
    u"講謠證識譯議護讚豐豬貓賓賞賠賴贈贊趙跡踐蹤軌軒載輝輸轟辭農邊郵鄭醫醜釣鈴鋒鋼錦鍋鎮鏡鐘長"
    u"閃閣閱闆闊闖陰陳陽隊階隨險雜雞雖難電震靜韓響頁頂順須頒預頑領頭頰頸顆題額顏顧顫風颱飄飛飯"
    u"飼飽飾餅養餐餘館饑馬馭馮馳駐駛駕駭騙騰驅驕驗驚體髒鬥鬧魚魯鮮鯨鳥鳳鳴鴨鴻鵝鷹鹹鹽麗麥黃點"
    u"黨齊齡龍龜";

// The set is built on the first call and then shared. Each list ends at its terminating zero.
// Characters outside the range are skipped, and a character listed twice just sets the same bit
// again.
const std::bitset<kLastIdeograph - kFirstIdeograph + 1>& commonIdeographs() {
    static const auto set = [] {
        std::bitset<kLastIdeograph - kFirstIdeograph + 1> s;
        for (const char16_t* list : {kSimplified, kTraditional})
            for (const char16_t* c = list; *c; ++c)
                if (*c >= kFirstIdeograph && *c <= kLastIdeograph)
                    s.set(*c - kFirstIdeograph);
        return s;
    }();
    return set;
}

// A hit is any of three things: a control character other than tab, CR and LF; a private-use
// character (U+E000–U+F8FF); or a carried byte.
bool noNovelHasIt(QStringView text, qsizetype i) {
    const char16_t u = text[i].unicode();
    return (u < 0x20 && u != u'\t' && u != u'\r' && u != u'\n') || (u >= 0xE000 && u <= 0xF8FF) ||
           escape::isEscape(text, i);
}

} // namespace

double commonShare(QStringView text) {
    const auto& common = commonIdeographs();
    qsizetype ideographs = 0;
    qsizetype hits = 0;
    qsizetype bad = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        // Anything from U+3400 up to U+9FFF counts as an ideograph, and so does a whole surrogate
        // pair. The low half of a pair is visited on the next pass, where it counts neither as an
        // ideograph nor as a high surrogate.
        if ((u >= 0x3400 && u <= kLastIdeograph) ||
            (QChar::isHighSurrogate(u) && i + 1 < text.size() && text[i + 1].isLowSurrogate())) {
            ++ideographs; // an astral character is a rare ideograph nearly always
            // Only characters in the bitset's range can hit. Those from U+3400 to U+4DFF and
            // astral characters raise the denominator without ever raising the numerator.
            hits += u >= kFirstIdeograph && u <= kLastIdeograph && common.test(u - kFirstIdeograph);
        } else if (noNovelHasIt(text, i)) {
            ++bad;
        }
    }
    // At least 1 keeps an empty or ideograph-free text from dividing by zero. The result can go
    // below zero: with 10 ideographs, 8 of them common, and 1 private-use character, the share is
    // (8-1)/10 = 0.7. A text with no ideographs and 3 control characters gives -3.
    return double(hits - bad) / double(std::max<qsizetype>(ideographs, 1));
}

} // namespace codec
